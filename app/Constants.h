#pragma once

#include "platform/TColor.h"

// Rows of the observation store and the slider's maximum.
inline constexpr int MaxIterations = 500;
// Samples per run the Samples dialog accepts (its start value is MaxIterations).
inline constexpr int MaxSamples = 100000;
// Columns of the observation store and the largest sample size.
inline constexpr int MaxObservations = 1000;
// The largest bin count; a histogram holds MaxBins + 2 bins (underflow, overflow).
inline constexpr int MaxBins = 50;

inline constexpr TColor ColorWhite = 0xFFFFFF;
inline constexpr TColor ColorYellow = 0xFFFF00;  // individual histogram
inline constexpr TColor ColorGreen = 0x008000;   // cumulative histogram
inline constexpr TColor ColorBlue = 0x0000FF;    // x-mean histogram
inline constexpr TColor ColorCrimson = 0xDC143C; // theory curves and ticks; nothing else uses it

// Set while the main window is being taken down: histograms then neither
// place nor draw themselves.
extern bool AppClosing;
