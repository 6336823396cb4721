#pragma once

#include <cstdint>

#include "platform/Random.h"

// The uniform draws every formula is made of, each advancing a stream state
// passed by reference.

// The new state of one draw: the integer a draw's U is made of.
inline uint32_t DrawState(uint32_t& state) {
  state = RandStep(state);
  return state;
}

// Advances `state` one step; returns U = state * 2^-32, as Random() does.
inline double DrawU(uint32_t& state) { return static_cast<double>(DrawState(state)) * 0x1p-32; }

// The smallest U DrawPositiveU gives: half the generator's step.
inline constexpr double SmallestPositiveU = 0x1p-33;

// A draw for a logarithm: as DrawU, but the state 0 (once in 2^32 draws) would
// make ln fail on a valid setting, so it stands for half the generator's step.
inline double DrawPositiveU(uint32_t& state) {
  const double u = DrawU(state);
  return u == 0.0 ? SmallestPositiveU : u;
}
