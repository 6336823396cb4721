#include "prob/RangeGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Up(double x, int ulps = 1) {
  for (int i = 0; i < ulps; ++i) x = std::nextafter(x, Inf);
  return x;
}
double Down(double x, int ulps = 1) {
  for (int i = 0; i < ulps; ++i) x = std::nextafter(x, -Inf);
  return x;
}

// Ends that two machines computed a few units in the last place apart (as
// plotting ranges of the exponential's minimum and maximum, the gamma's
// maximum and range and the mixture's range were on Linux and on Windows)
// land on the same grid points.
TEST(RangeGridTest, EndsALastBitApartLandOnTheSameGridPoints) {
  const struct {
    double Lower1, Upper1, Lower2, Upper2;
  } cases[] = {
      {0.0, 0x1.5555555555556p+0, 0.0, 0x1.5555555555555p+0},
      {0.0, 0x1.aa796092a2e5fp+2, 0.0, 0x1.aa796092a2e5ep+2},
      {0x1.220282e595bcp-2, 0x1.23567d4286ca9p+4, 0x1.220282e595bd8p-2, 0x1.23567d4286ca9p+4},
      {0x1.3c4505cedfea2p+1, 0x1.425ddc4ab8f45p+4, 0x1.3c4505cedfe9fp+1, 0x1.425ddc4ab8f45p+4},
      {0x1.0bc03f10dcaf5p+0, 0x1.24ebcbef58021p+3, 0x1.0bc03f10dcaf2p+0, 0x1.24ebcbef58022p+3},
      {-0x1.539750f67416fp+2, -0x1.d9ebf34786adep-1, -0x1.539750f67416fp+2, -0x1.d9ebf34786adap-1},
      // Round numbers reached from either side.
      {Down(-3.0, 4), Up(3.0, 4), Up(-3.0, 4), Down(3.0, 4)},
      {Down(5.5, 2), Up(6.5, 2), Up(5.5, 2), Down(6.5, 2)},
      {Up(0.0), Down(1.0), Down(0.0), Up(1.0)},
      // A width of a power of two whichever way its last bit went.
      {1.0, Up(3.0), 1.0, Down(3.0)},
      // Narrow and far from 0: the grid follows the ends' size.
      {1e6, Up(1e6 + 1e-6, 3), Up(1e6, 2), 1e6 + 1e-6},
  };
  for (const auto& c : cases) {
    const auto first = OutwardOnGrid(c.Lower1, c.Upper1);
    const auto second = OutwardOnGrid(c.Lower2, c.Upper2);
    EXPECT_EQ(first, second) << std::hexfloat << c.Lower1 << " " << c.Upper1;
  }
}

// Round numbers stay as they are; other ends move outward, by less than a
// step of 2^-32 of the width, onto a multiple of a power of two, or inward
// onto one within 1/256 of a step.
TEST(RangeGridTest, EndsMoveOutwardByLessThanAStep) {
  const struct {
    double Lower, Upper;
  } cases[] = {{0.0, 1.0},   {-3.0, 3.0},  {5.5, 6.5},   {0.1, 0.7},     {-0x1.59204fc8b2bd2p+2, 0x1.de8ac99ea1bd6p+1},
               {1e-9, 3e-9}, {-1e12, 7.3}, {-1e12, 0.3}, {1e6, 1e6 + 1e-6}, {123.456, 123.457}};
  for (const auto& c : cases) {
    const auto [lower, upper] = OutwardOnGrid(c.Lower, c.Upper);
    const double slack = std::max(c.Upper - c.Lower, std::max(std::fabs(c.Lower), std::fabs(c.Upper)) / 4096) *
                         std::ldexp(1.0, -32);
    // Inward only onto a grid point within 1/256 of a step (0.3 in a step
    // of 128).
    EXPECT_LE(lower, c.Lower + slack / 256) << c.Lower;
    EXPECT_GT(lower, c.Lower - slack) << c.Lower;
    EXPECT_GE(upper, c.Upper - slack / 256) << c.Upper;
    EXPECT_LT(upper, c.Upper + slack) << c.Upper;
    // On the grid: a second pass moves nothing.
    EXPECT_EQ(OutwardOnGrid(lower, upper), std::pair(lower, upper)) << c.Lower;
  }
  EXPECT_EQ(OutwardOnGrid(0.0, 1.0), std::pair(0.0, 1.0));
  EXPECT_EQ(OutwardOnGrid(-3.0, 3.0), std::pair(-3.0, 3.0));
  EXPECT_NE(OutwardOnGrid(0.1, 0.7), std::pair(0.1, 0.7));
  EXPECT_EQ(OutwardOnGrid(-1e12, 0.3).second, 0.0);
}

// What cannot be put on a grid comes back as it is.
TEST(RangeGridTest, EndsWithoutAGridStayAsTheyAre) {
  const struct {
    double Lower, Upper;
  } cases[] = {{NaN, 1.0}, {0.0, NaN}, {-Inf, 0.0}, {0.0, Inf}, {2.0, 1.0}, {0.0, 0.0}, {4.25, 4.25},
               {0.0, 1e-310}, {-1e308, 1.7976931348623157e308}};
  for (const auto& c : cases) {
    const auto [lower, upper] = OutwardOnGrid(c.Lower, c.Upper);
    EXPECT_TRUE(lower == c.Lower || (std::isnan(lower) && std::isnan(c.Lower))) << c.Lower << " " << c.Upper;
    EXPECT_TRUE(upper == c.Upper || (std::isnan(upper) && std::isnan(c.Upper))) << c.Lower << " " << c.Upper;
  }
}

}  // namespace
