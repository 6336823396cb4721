#include "platform/Random.h"

#include <chrono>

uint32_t RandSeed = 0;

double Random() {
  RandSeed = RandSeed * RandMultiplier + RandIncrement;
  return static_cast<double>(RandSeed) * 0x1p-32;
}

void Randomize() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
  RandSeed = static_cast<uint32_t>(msOfDay);
}

uint32_t RandSkip(uint32_t seed, uint64_t steps) {
  // Compose the affine step with itself by squaring: (a, c) o (a, c) = (a*a, a*c + c).
  uint32_t mul = RandMultiplier, add = RandIncrement;
  uint32_t accMul = 1, accAdd = 0;
  while (steps != 0) {
    if (steps & 1u) {
      accMul = accMul * mul;
      accAdd = accAdd * mul + add;
    }
    add = add * mul + add;
    mul = mul * mul;
    steps >>= 1;
  }
  return seed * accMul + accAdd;
}
