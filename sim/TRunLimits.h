#pragma once

// How large a run may be.

// Values per sample: the columns of a run's rows, and the largest sample size.
inline constexpr int MaxObservations = 1000;
// Samples per run until the user chooses another number, and the iteration
// slider's maximum before the first Reset.
inline constexpr int MaxIterations = 500;
// Samples per run the Samples dialog accepts (its start value is MaxIterations).
inline constexpr int MaxSamples = 100000;
