#pragma once

#include "picture/TColor.h"

// The picture's colours, named by what wears them.
inline constexpr TColor ColorWhite = 0xFFFFFF;    // the paper and label backgrounds
inline constexpr TColor ColorYellow = 0xFFFF00;   // individual histogram
inline constexpr TColor ColorGreen = 0x008000;    // cumulative histogram
inline constexpr TColor ColorBlue = 0x0000FF;     // x-mean histogram
// Behind the part of a histogram's range its quantity cannot reach.
inline constexpr TColor ColorOutside = 0xE0E0E0;
inline constexpr TColor ColorCrimson = 0xDC143C;  // theory curves and ticks; nothing else uses it
// The outline of the statistic of each sample's first values; nothing else
// uses it. Orange stands out on the blue bars and, lighter than crimson,
// from the theory curve drawn over it.
inline constexpr TColor ColorOrange = 0xFF8C00;
