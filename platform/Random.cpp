/*
 * Reseeds the shared RandSeed from the wall clock; calls within one millisecond get equal seeds.
 */
#include "platform/Random.h"

#include <chrono>

uint32_t RandSeed = 0;

void Randomize() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
  RandSeed = static_cast<uint32_t>(msOfDay);
}
