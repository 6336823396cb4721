#include "platform/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/BitCast.h"

namespace {

uint64_t Bits(double x) { return BitCast<uint64_t>(x); }

// The text's value, read by the C library (only to build test values).
double Read(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// x and its two neighbours, each with both signs.
void AddWithNeighbours(std::vector<double>& out, double x) {
  for (const double v : {std::nextafter(x, -INFINITY), x, std::nextafter(x, INFINITY)})
    if (std::isfinite(v)) {
      out.push_back(v);
      out.push_back(-v);
    }
}

// Values exactly halfway between two texts: of `digits` significant digits
// when decimals < 0, else of `decimals` decimals; with their neighbours.
// A halfway value is an odd multiple of 10^-p / 2 (p the last kept decimal
// place), exact in binary when it is t / 2^(p+1) with t odd.
void AddHalfwayCases(std::vector<double>& out, std::mt19937_64& rng, int digits, int decimals) {
  for (int i = 0; i < 400; ++i) {
    if (decimals >= 0) {
      const int bitsOfT = 1 + static_cast<int>(rng() % 53);
      const uint64_t t = ((rng() >> (64 - bitsOfT)) | (uint64_t{1} << (bitsOfT - 1)) | 1) & ((uint64_t{1} << 53) - 1);
      AddWithNeighbours(out, std::ldexp(static_cast<double>(t | 1), -(decimals + 1)));
      continue;
    }
    // v = M 10^-k / 2 with M = 2q + 1 odd and q of `digits` digits.
    const double low = 2 * std::pow(10.0, digits - 1), high = 2 * std::pow(10.0, digits);
    const int k = static_cast<int>(rng() % 24) - 2;
    const double five = std::pow(5.0, std::abs(k));
    if (k >= 0) {
      // M = t 5^k with t odd, v = t / 2^(k+1).
      const double tLow = std::ceil(low / five), tHigh = std::floor((high - 1) / five);
      if (tLow > tHigh || tHigh > 0x1p53) continue;
      uint64_t t = static_cast<uint64_t>(tLow) + rng() % (static_cast<uint64_t>(tHigh - tLow) + 1);
      if (t % 2 == 0) t = t + 1 <= static_cast<uint64_t>(tHigh) ? t + 1 : t - 1;
      if (t < tLow) continue;
      AddWithNeighbours(out, std::ldexp(static_cast<double>(t), -(k + 1)));
    } else {
      // v = M 5^-k 2^(-k-1), exact while M 5^-k < 2^53.
      const uint64_t m = static_cast<uint64_t>(low) + rng() % static_cast<uint64_t>(high - low);
      if (static_cast<double>(m | 1) * five >= 0x1p53) continue;
      AddWithNeighbours(out, std::ldexp(static_cast<double>(m | 1) * five, -k - 1));
    }
  }
}

// The doubles the texts are compared on.
std::vector<double> TestDoubles() {
  std::mt19937_64 rng(20240611);
  std::vector<double> out;
  // Random bit patterns: every binade alike, subnormals among them.
  for (int i = 0; i < 60000; ++i) {
    const double x = BitCast<double>(rng());
    if (std::isfinite(x)) out.push_back(x);
  }
  // Subnormals on their own, and values of everyday size.
  for (int i = 0; i < 10000; ++i) out.push_back(BitCast<double>(rng() >> 12));
  std::uniform_real_distribution<double> exponent(-30, 30), mantissa(1, 10);
  for (int i = 0; i < 60000; ++i) out.push_back(mantissa(rng) * std::pow(10.0, std::floor(exponent(rng))));
  // Powers of ten, where the layouts and the exponents change, and the
  // values that round up to them in 15 digits or 2 decimals.
  for (int e = -324; e <= 308; ++e) {
    AddWithNeighbours(out, Read("1e" + std::to_string(e)));
    AddWithNeighbours(out, Read("9.999999999999995e" + std::to_string(e)));
    AddWithNeighbours(out, Read("9.5e" + std::to_string(e)));
  }
  for (const char* text : {"0.995", "0.005", "9.995", "99.995", "0.0049999999999999", "0.125", "0.375",
                           "2.675", "1.005", "1e15", "1e16", "1e21", "1e22", "123456789012345678"})
    AddWithNeighbours(out, Read(text));
  // Nearly halfway: the doubles nearest to texts with a 5 just past 15
  // digits or past 2 decimals.
  for (int i = 0; i < 4000; ++i) {
    const std::string digits = std::to_string(100000000000000 + rng() % 900000000000000);
    AddWithNeighbours(out, Read(digits + "5e" + std::to_string(static_cast<int>(rng() % 620) - 320)));
    AddWithNeighbours(out, Read(std::to_string(rng() % 100000) + "." + std::to_string(10 + rng() % 90) + "5"));
  }
  AddHalfwayCases(out, rng, 15, -1);
  AddHalfwayCases(out, rng, 4, -1);
  AddHalfwayCases(out, rng, 2, 2);
  AddHalfwayCases(out, rng, 1, 1);
  AddWithNeighbours(out, std::numeric_limits<double>::denorm_min());
  AddWithNeighbours(out, std::numeric_limits<double>::min());
  AddWithNeighbours(out, std::numeric_limits<double>::max());
  out.push_back(0.0);
  out.push_back(-0.0);
  return out;
}

const std::vector<double>& Doubles() {
  static const std::vector<double> doubles = TestDoubles();
  return doubles;
}

#if SAMPLORA_STD_FLOAT_CHARS

// Hard texts for a reader: underflow and overflow at their edges, halfway
// cases decided only by a far digit, subnormals, odd shapes and junk after
// a number.
const char* const kTrickyTexts[] = {
    "0", "-0", "0.0e-5", "1e-400", "-1e-400", "1e400", "-1e400", "2.4703282292062327e-324",
    "2.4703282292062328e-324", "4.9406564584124654e-324", "2.2250738585072011e-308", "2.2250738585072012e-308",
    "2.2250738585072013e-308", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
    "179769313486231580793728971405301e276", "9007199254740993", "9007199254740993.00000000000000000001",
    "9007199254740992.99999999999999999999", "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124999999999999999999999999999",
    "1.00000000000000011102230246251565404236316680908203125000000000000000000000000001",
    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000001e-250",
    "100000000000000000000000000000000000000000000000000000000000000000000000000e-400",
    "1e0000000000000000000000002", "0e999999999999999999999", "1e-99999999999999999999", "1e99999999999999999999",
    "00000000000000000000000000001", "1.", "1.e5", ".5", "-.5e1", "1e", "1e+", "1e-x", "1.5.5", "1,5", "1x", "0x1p3",
    "-", ".", "", "+1", " 1", "e5", "-e5", "inf", "-inf", "infinity", "INF", "nan", "-nan", "1e5e5", "5e-324",
    "4.4501477170144023e-308", "3.4e38"};

// Compares two readings of one text: the same end and error, and the same
// value or, out of range, the value left alone.
void ExpectSameReading(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  double standard = -7.25, portable = -7.25;
  const std::from_chars_result s = std::from_chars(first, last, standard, std::chars_format::general);
  const std::from_chars_result p = PortableFloatFromChars(first, last, portable);
  ASSERT_EQ(static_cast<int>(p.ec), static_cast<int>(s.ec)) << "'" << text << "'";
  ASSERT_EQ(p.ptr - first, s.ptr - first) << "'" << text << "'";
  if (std::isnan(standard))
    ASSERT_TRUE(std::isnan(portable) && std::signbit(portable) == std::signbit(standard)) << "'" << text << "'";
  else
    ASSERT_EQ(Bits(portable), Bits(standard)) << "'" << text << "' read " << portable << " not " << standard;
}

std::string StdChars(double value, std::chars_format format, int precision) {
  char buffer[1200];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format, precision).ptr);
}

TEST(FloatCharsTest, PortableTextsAreTheStandardLibrarys) {
  char buffer[400];
  for (const double x : Doubles()) {
    ASSERT_EQ(PortableFloatCharsShortest(x), std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr))
        << std::hexfloat << x;
    ASSERT_EQ(PortableFloatCharsFixed(x, 2), StdChars(x, std::chars_format::fixed, 2)) << std::hexfloat << x;
    ASSERT_EQ(PortableFloatCharsGeneral(x, 15), StdChars(x, std::chars_format::general, 15)) << std::hexfloat << x;
  }
}

// Other precisions, as the picture uses them, on values of drawable size.
TEST(FloatCharsTest, PortableTextsAreTheStandardLibrarysAtOtherPrecisions) {
  for (const double x : Doubles()) {
    if (!(std::fabs(x) < 1e20 && std::fabs(x) > 1e-20) && x != 0) continue;
    for (const int decimals : {0, 1, 3, 6})
      ASSERT_EQ(PortableFloatCharsFixed(x, decimals), StdChars(x, std::chars_format::fixed, decimals))
          << std::hexfloat << x << " decimals " << decimals;
    for (const int digits : {1, 4, 17})
      ASSERT_EQ(PortableFloatCharsGeneral(x, digits), StdChars(x, std::chars_format::general, digits))
          << std::hexfloat << x << " digits " << digits;
  }
}

TEST(FloatCharsTest, NonFiniteTextsAreTheStandardLibrarys) {
  constexpr double kInf = std::numeric_limits<double>::infinity(), kNan = std::numeric_limits<double>::quiet_NaN();
  for (const double x : {kInf, -kInf, kNan, -kNan}) {
    char buffer[16];
    EXPECT_EQ(PortableFloatCharsShortest(x), std::string(buffer, std::to_chars(buffer, buffer + 16, x).ptr));
    EXPECT_EQ(PortableFloatCharsFixed(x, 2), StdChars(x, std::chars_format::fixed, 2));
    EXPECT_EQ(PortableFloatCharsGeneral(x, 15), StdChars(x, std::chars_format::general, 15));
  }
}

TEST(FloatCharsTest, PortableReadingIsTheStandardLibrarys) {
  for (const char* text : kTrickyTexts) ExpectSameReading(text);
  // Every prefix of the tricky texts: a number cut anywhere.
  for (const char* text : kTrickyTexts)
    for (size_t n = 0; n < std::strlen(text); ++n) ExpectSameReading(std::string(text, n));
  // The texts of the test values in each layout, and random decimal texts
  // of up to 40 digits across the whole exponent range and past it.
  for (const double x : Doubles()) {
    ExpectSameReading(StdChars(x, std::chars_format::general, 17));
    ExpectSameReading(StdChars(x, std::chars_format::general, 15));
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    std::string text = rng() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 40);
    const int point = static_cast<int>(rng() % (digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + (d == 0 && rng() % 4 ? 1 + rng() % 9 : rng() % 10));
    }
    text += "e" + std::to_string(static_cast<int>(rng() % 740) - 370);
    ExpectSameReading(text);
  }
}

#else

TEST(FloatCharsTest, PortableTextsAreTheStandardLibrarys) {
  GTEST_SKIP() << "this standard library has no floating-point std::to_chars to compare with";
}

#endif

// Wherever it is built, the portable shortest text and the 17-digit text read
// back as the very double they were written from.
TEST(FloatCharsTest, PortableTextsReadBackExactly) {
  for (const double x : Doubles())
    for (const std::string& text : {PortableFloatCharsShortest(x), PortableFloatCharsGeneral(x, 17)}) {
      double back = -7.25;
      const std::from_chars_result r = PortableFloatFromChars(text.data(), text.data() + text.size(), back);
      ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
      ASSERT_EQ(Bits(back), Bits(x)) << text;
    }
}

// The texts that serve are the portable ones or the standard library's,
// which agree: spot checks of the layouts they share.
TEST(FloatCharsTest, TextsOfEachLayout) {
  const struct {
    double value;
    const char* shortest;
    const char* fixed2;
    const char* general15;
  } cases[] = {
      {0.1, "0.1", "0.10", "0.1"},
      {-0.0, "-0", "-0.00", "-0"},
      {1e20, "1e+20", "100000000000000000000.00", "1e+20"},
      {0x1p70, "1180591620717411303424", "1180591620717411303424.00", "1.18059162071741e+21"},
      {0.001, "0.001", "0.00", "0.001"},
      {0.0001, "1e-04", "0.00", "0.0001"},
      {5e-324, "5e-324", "0.00", "4.94065645841247e-324"},
      {0.125, "0.125", "0.12", "0.125"},
      {0.375, "0.375", "0.38", "0.375"},
      {999999999999999.5, "999999999999999.5", "999999999999999.50", "1e+15"},
      {123456789012345.6, "123456789012345.6", "123456789012345.59", "123456789012346"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatCharsShortest(c.value), c.shortest);
    EXPECT_EQ(FloatCharsFixed(c.value, 2), c.fixed2);
    EXPECT_EQ(FloatCharsGeneral(c.value, 15), c.general15);
  }
}

}  // namespace
