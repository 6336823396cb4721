#pragma once

#include <cstdint>

#include "platform/Random.h"

// The state whose step is `s`, so that a draw from it makes the state s: the
// recurrence run backwards with the multiplier's inverse modulo 2^32.
constexpr uint32_t PreviousState(uint32_t s) {
  uint32_t inverse = RandMultiplier;  // right modulo 2^3; each Newton step doubles the bits
  for (int i = 0; i < 5; ++i) inverse *= 2u - RandMultiplier * inverse;
  return (s - RandIncrement) * inverse;
}
static_assert(RandStep(PreviousState(0u)) == 0u && RandStep(PreviousState(0xFFFFFFFFu)) == 0xFFFFFFFFu);
