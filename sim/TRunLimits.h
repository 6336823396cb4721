#pragma once

// How large a run may be.

// Values per sample: the columns of a run's rows, and the largest sample size.
inline constexpr int MaxObservations = 1000;
// Samples per run until the user chooses another number, and the iteration
// slider's maximum before the first Reset.
inline constexpr int MaxIterations = 500;
// Samples per run the Samples dialog accepts (its start value is MaxIterations).
inline constexpr int MaxSamples = 100000;

// The words of the Samples dialog for a count outside 1 .. MaxSamples; a
// lesson or the command line refuses such a count in the same words.
inline constexpr char SamplesRangeText[] = "Samples must be a whole number between 1 and 100000.";
static_assert(MaxSamples == 100000, "SamplesRangeText names MaxSamples");

// The words of the Set Seed dialog for a seed that is not a random state
// (0 .. 2^32 - 1).
inline constexpr char SeedRangeText[] = "Seed must be a whole number between 0 and 4294967295.";
