#pragma once

#include <cstdint>

// The process-wide random stream: a 32-bit linear congruential generator.
// Every random value of the program comes from this one state, in order, so a
// given seed always yields the same observations.

// The generator's state. Settable: writing it restarts the stream there.
extern uint32_t RandSeed;

// Multiplier and increment of the recurrence state := state * a + c (mod 2^32).
inline constexpr uint32_t RandMultiplier = 134775813u;
inline constexpr uint32_t RandIncrement = 1u;

// Advances the state one step and returns the new state times 2^-32: 0 <= U < 1.
double Random();

// Seeds the state from the UTC time of day in milliseconds (0 .. 86,399,999).
void Randomize();

// The state `steps` draws after `seed`, without drawing (jump ahead in O(log steps)).
uint32_t RandSkip(uint32_t seed, uint64_t steps);
