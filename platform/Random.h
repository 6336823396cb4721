#pragma once

#include <cstdint>

// The random generator: a 32-bit linear congruential one. Every random
// value of the program is a draw from a state its owner passes by reference
// (a session's stream, a row's start state), in order, so a given seed always
// yields the same observations, and streams that are not shared do not meet.

// The seed source: where Randomize puts the clock's seed and a new session's
// stream starts from. Nothing draws from it.
extern uint32_t RandSeed;

// Multiplier and increment of the recurrence state := state * a + c (mod 2^32).
inline constexpr uint32_t RandMultiplier = 134775813u;
inline constexpr uint32_t RandIncrement = 1u;

// The state after `state`: one step of the recurrence.
constexpr uint32_t RandStep(uint32_t state) { return state * RandMultiplier + RandIncrement; }

// Advances `state` one step; returns the new state, the integer a draw's U is made of.
inline uint32_t DrawState(uint32_t& state) {
  state = RandStep(state);
  return state;
}

// Advances `state` one step; returns U = the new state times 2^-32: 0 <= U < 1.
inline double DrawU(uint32_t& state) { return static_cast<double>(DrawState(state)) * 0x1p-32; }

// Seeds RandSeed from the UTC time of day in milliseconds (0 .. 86,399,999).
void Randomize();

// `steps` draws composed into one affine map: state -> Mul * state + Add (mod 2^32).
struct TRandJump {
  uint32_t Mul = 1;
  uint32_t Add = 0;

  // The state this jump leads to from `state`.
  constexpr uint32_t Apply(uint32_t state) const { return Mul * state + Add; }
};

// The jump of `steps` draws, by repeated squaring in O(log steps); any count
// is valid, and counts equal modulo 2^32 (the generator's period) give the
// same jump. Usable in constant expressions, e.g. for tables of lane offsets.
constexpr TRandJump RandJump(uint64_t steps) {
  TRandJump result, power{RandMultiplier, RandIncrement};  // power: 2^i draws
  for (; steps != 0; steps >>= 1) {
    if (steps & 1u) result = {power.Mul * result.Mul, power.Mul * result.Add + power.Add};
    power = {power.Mul * power.Mul, power.Mul * power.Add + power.Add};
  }
  return result;
}

// The state `steps` draws after `seed`, without drawing: what `steps` calls
// of DrawU would leave in a state that was `seed`. Any count is valid.
constexpr uint32_t RandSkip(uint32_t seed, uint64_t steps) { return RandJump(steps).Apply(seed); }
