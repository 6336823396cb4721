#pragma once

#include <cstdint>

#include "platform/Random.h"

// The uniform draws every formula is made of, each advancing a stream state
// passed by reference: DrawState and DrawU (platform/Random.h), and the draw
// a logarithm takes.

// The smallest U DrawPositiveU gives: half the generator's step.
inline constexpr double SmallestPositiveU = 0x1p-33;

// A draw for a logarithm: as DrawU, but the state 0 (once in 2^32 draws) would
// make ln fail on a valid setting, so it stands for half the generator's step.
inline double DrawPositiveU(uint32_t& state) {
  const double u = DrawU(state);
  return u == 0.0 ? SmallestPositiveU : u;
}
