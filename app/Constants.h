#pragma once

#include "platform/TColor.h"

inline constexpr TColor ColorWhite = 0xFFFFFF;
inline constexpr TColor ColorYellow = 0xFFFF00;  // individual histogram
inline constexpr TColor ColorGreen = 0x008000;   // cumulative histogram
inline constexpr TColor ColorBlue = 0x0000FF;    // x-mean histogram
inline constexpr TColor ColorCrimson = 0xDC143C; // theory curves and ticks; nothing else uses it
