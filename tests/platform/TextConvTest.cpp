/*
 * Checks text-to-number and number-to-text conversion against exact expected results, with a point
 * as the decimal separator unless a call passes a comma. Readers get texts they must accept and
 * texts they must refuse: StrToFloat and StrToInt refuse by throwing EConvertError,
 * ParseWholeNumber by returning an empty optional. Writers are compared character for character,
 * and the last test joins both directions by reading back what FloatToStrShortest wrote.
 */
#include "platform/TextConv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/BitCast.h"

namespace {

// Bit patterns, so that -0 differs from 0.
uint64_t Bits(double x) { return BitCast<uint64_t>(x); }

TEST(TextConvTest, FloatTextsThatParse) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0.0},      {"10", 10.0},     {"10.0", 10.0},   {"007", 7.0},      {"1e2", 100.0},
      {"1E+2", 100.0}, {"2.5e-1", 0.25}, {"-0.5", -0.5},   {"+3", 3.0},       {".5", 0.5},
      {"5.", 5.0},     {" 0.3 ", 0.3},   {"\t1\t", 1.0},   {"1000", 1000.0},  {"-0", -0.0},
      {"0.1", 0.1},    {"1e0000000000000000000000002", 100.0},
      {"0e999999999999999999999", 0.0},
      // Subnormals are numbers too; below half the smallest one the value underflows to zero.
      {"5e-324", 0x1p-1074},
      {"1e-320", 1e-320},
      {"2.4703282292062328e-324", 0x1p-1074},
      {"2.4703282292062327e-324", 0.0},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.00000000001e-310", 1e-321},
      {"1e-99999999999999999999", 0.0},
      {"1.7976931348623157e308", DBL_MAX},
      // Correctly rounded however long the text: 2^53 + 1 is a tie (to even), a tail breaks it.
      {"9007199254740993", 0x1p53},
      {"9007199254740993.00000000000000000000000000000000000000001", 0x1p53 + 2},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
  };
  // The match is exact to the last bit, so a result one rounding step off fails.
  // 2.4703282292062328e-324 lies just above half of 2^-1074 and must round up to it; ending in 7
  // instead, it lies just below and gives zero.
  for (const auto& c : cases) EXPECT_EQ(Bits(StrToFloat(c.text)), Bits(c.value)) << c.text;
}

// Overflow raises although underflow does not: 1e400 is refused while 1e-400 reads as zero.
// 1.7976931348623159e308 lies more than half a step above DBL_MAX, so it counts as overflow. A
// trailing newline is refused here, though ParseWholeNumber skips one.
TEST(TextConvTest, FloatTextsThatAreNotNumbersRaise) {
  for (const char* text : {"", " ", "nan", "NaN", "inf", "-inf", "0x10", "1e", "1e+", "abc", "1.2.3",
                           "1,5", "12a", "--1", "+-1", ".", "e5", "1e400", "-1e400", "1 2", "1\n",
                           "1.7976931348623159e308", "1e99999999999999999999", "\xD9\xAB"}) {
    EXPECT_THROW(StrToFloat(text), EConvertError) << "'" << text << "'";
  }
}

TEST(TextConvTest, IntegerTexts) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"10", 10}, {"-7", -7}, {"+0042", 42}, {" 5\t", 5}, {"2147483647", 2147483647},
               {"-2147483648", INT32_MIN}, {"-0", 0}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  // The values one past either end of the 32-bit range must raise, not wrap: 2147483648 would
  // otherwise come back as -2147483648.
  for (const char* text : {"", "1.0", "1e2", "2147483648", "-2147483649", "99999999999999999999",
                           "ten", "0x1", "-", "+-1", "1 2"}) {
    EXPECT_THROW(StrToInt(text), EConvertError) << "'" << text << "'";
  }
}

// A count or a seed as the user types it: digits only, in range.
TEST(TextConvTest, WholeNumberTexts) {
  const struct {
    const char* text;
    uint64_t value;
  } accepted[] = {{"0", 0},           {"42", 42},          {"+42", 42},
                  {"007", 7},         {"+000", 0},         {" \t42\r\n", 42},
                  {"\v\f9", 9},       {"4294967295", 4294967295u},
                  {"0000000000000000000000000001", 1}};
  for (const auto& c : accepted) EXPECT_EQ(ParseWholeNumber(c.text, 0, 4294967295u), c.value) << c.text;

  // No sign but '+', no separator, no exponent, no other blanks, no other digits.
  using namespace std::string_literals;
  // These are std::string because the last text holds a NUL: as a plain C string it would end
  // there and read as "1", which is accepted. The literal before "1" is split so that the hex
  // escape does not swallow the digit.
  const std::string refused[] = {"", " ", "+", "-1", "-0", "--1", "++1", "1.5", "10.0", "10,0", "1e2", "1E2",
                                 "0x10", "1 2", "+ 1", "4294967296", "99999999999999999999999",
                                 "\xC2\xA0" "1", "\xD9\xA1", "1\0"s};
  for (const std::string& text : refused)
    EXPECT_EQ(ParseWholeNumber(text, 0, 4294967295u), std::nullopt) << "'" << text << "'";
}

TEST(TextConvTest, WholeNumberOutsideItsRangeIsRefused) {
  EXPECT_EQ(ParseWholeNumber("1", 1, 100000), 1u);
  EXPECT_EQ(ParseWholeNumber("100000", 1, 100000), 100000u);
  EXPECT_EQ(ParseWholeNumber("0", 1, 100000), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("100001", 1, 100000), std::nullopt);
  // The whole 64-bit range, and one past it.
  EXPECT_EQ(ParseWholeNumber("18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
  // This is 2^64, which wraps to 0 in 64-bit arithmetic. Since 0 lies inside the range, comparing
  // the final value with the limits cannot catch it; the overflow has to be noticed while the
  // digits are read.
  EXPECT_EQ(ParseWholeNumber("18446744073709551616", 0, UINT64_MAX), std::nullopt);
}

TEST(TextConvTest, WritingNumbers) {
  EXPECT_EQ(FloatToStr(10.0), "10");
  EXPECT_EQ(FloatToStr(100.0), "100");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  EXPECT_EQ(FloatToStr(-2.0), "-2");
  EXPECT_EQ(FloatToStr(0.1), "0.1");  // 15 digits hide the binary tail
  EXPECT_EQ(FloatToStr(123456789012345678.0), "1.23456789012346e+17");
  EXPECT_EQ(IntToStr(-123), "-123");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(FormatFloat2(0.75), "0.75");
  EXPECT_EQ(FormatFloat2(-2.5), "-2.50");
  EXPECT_EQ(FormatFloat2(1.01), "1.01");
  EXPECT_EQ(FormatFloat2(0.5 - 3 * 0.0912870929175277), "0.23");
  // 1e300 has 301 digits before the point; the point and two decimals add 3.
  EXPECT_EQ(FormatFloat2(1e300).size(), 301u + 3u);
  EXPECT_EQ(FormatFixed(2.25, 1, ','), "2,2");  // the binary value is halfway: to even
  EXPECT_EQ(FormatFixed(-0.4, 0, ','), "-0");
  EXPECT_EQ(FormatFixed(1e15, 3), "1000000000000000.000");
  // The precision counts significant digits, not decimals: 0.000123456 keeps 1235. A decimal
  // exponent of -4 still gives plain notation, while -5, as in 1e-5 below, switches to an
  // exponent.
  EXPECT_EQ(FormatGeneral(0.000123456, 4, ','), "0,0001235");
  EXPECT_EQ(FormatGeneral(12345.0, 4), "1.234e+04");  // 12345 is halfway: to even
  EXPECT_EQ(FormatGeneral(1e-5, 4), "1e-05");
  // A text that reads as zero loses its sign, whatever its separator or notation.
  EXPECT_EQ(UnsignedZero(FormatFixed(-0.4, 0, ',')), "0");
  EXPECT_EQ(UnsignedZero("-0,0000"), "0,0000");
  EXPECT_EQ(UnsignedZero("-0.01"), "-0.01");
  EXPECT_EQ(UnsignedZero("-1e-07"), "-1e-07");
  EXPECT_EQ(UnsignedZero(""), "");
}

TEST(TextConvTest, ShortestTextReadsBackExactly) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},   {1e20, "1e+20"},   {0x1p-1074, "5e-324"}, {-0.0, "-0"},
               {1.0 / 3, "0.3333333333333333"}, {DBL_MAX, "1.7976931348623157e+308"},
               {123456.0, "123456"}, {0.1 + 0.2, "0.30000000000000004"}};
  for (const auto& c : cases) {
    // The text must be both short and sufficient: 0.1 needs one digit, but 0.1 + 0.2 needs 17 to
    // differ from its neighbour 0.3.
    EXPECT_EQ(FloatToStrShortest(c.value), c.text);
    EXPECT_EQ(Bits(StrToFloat(FloatToStrShortest(c.value))), Bits(c.value)) << c.text;
  }
}

}  // namespace
