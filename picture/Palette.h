#pragma once

#include "picture/TColor.h"

// The picture's colours, named by what wears them.
inline constexpr TColor ColorWhite = 0xFFFFFF;    // the paper and label backgrounds
inline constexpr TColor ColorYellow = 0xFFFF00;   // individual histogram
inline constexpr TColor ColorGreen = 0x008000;    // cumulative histogram
inline constexpr TColor ColorBlue = 0x0000FF;     // x-mean histogram
inline constexpr TColor ColorCrimson = 0xDC143C;  // theory curves and ticks; nothing else uses it
