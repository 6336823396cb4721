#include "prob/RangeGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps per width, as a power of two, and how close to a grid point an end
// counts as on it.
constexpr int GridBits = 32;
constexpr double Snap = 1.0 / 256;
// A width below this is taken as 1/4096 of the ends' size: a narrow range far
// from 0 has its noise from its ends, not its width.
constexpr int NarrowBits = 12;
// A step below this would be subnormal.
constexpr int LeastExponent = -1000;

}  // namespace

std::pair<double, double> OutwardOnGrid(double lower, double upper) {
  if (!std::isfinite(lower) || !std::isfinite(upper) || !(lower <= upper)) return {lower, upper};
  const double size = std::max(std::fabs(lower), std::fabs(upper));
  const double scale = std::max(upper - lower, std::ldexp(size, -NarrowBits));
  if (!(scale > 0) || !std::isfinite(scale)) return {lower, upper};
  // Nudged up, so that a scale meant to be a power of two gets one step
  // whichever way its last bit went; the bound is then at no round number.
  const int exponent = std::ilogb(scale * (1 + std::ldexp(1.0, -20))) - GridBits;
  if (exponent < LeastExponent) return {lower, upper};
  // Every operation here is exact or correctly rounded in doubles: the same
  // bits everywhere.
  const double step = std::ldexp(1.0, exponent);
  const double down = std::floor(lower / step + Snap) * step;
  const double up = std::ceil(upper / step - Snap) * step;
  if (!std::isfinite(down) || !std::isfinite(up)) return {lower, upper};
  return {down, up};
}
