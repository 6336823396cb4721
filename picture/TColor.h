#pragma once

#include <cstdint>

// A 24-bit colour, 0xRRGGBB.
using TColor = uint32_t;
