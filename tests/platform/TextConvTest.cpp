#include "platform/TextConv.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Pins a locale for one test and restores the "C" locale the tests run in.
class TLocaleScope {
 public:
  explicit TLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~TLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

TEST(TextConvTest, FloatTextsThatParse) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0.0},      {"10", 10.0},     {"10.0", 10.0},   {"007", 7.0},      {"1e2", 100.0},
      {"1E+2", 100.0}, {"2.5e-1", 0.25}, {"-0.5", -0.5},   {"+3", 3.0},       {".5", 0.5},
      {"5.", 5.0},     {" 0.3 ", 0.3},   {"1e-400", 0.0},  {"1000", 1000.0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

TEST(TextConvTest, FloatTextsThatAreNotNumbersRaise) {
  for (const char* text : {"", " ", "nan", "NaN", "inf", "-inf", "0x10", "1e", "1e+", "abc", "1.2.3",
                           "1,5", "12a", "--1", ".", "e5", "1e400"}) {
    EXPECT_THROW(StrToFloat(text), EConvertError) << "'" << text << "'";
  }
}

TEST(TextConvTest, IntegerTexts) {
  EXPECT_EQ(StrToInt("10"), 10);
  EXPECT_EQ(StrToInt("-7"), -7);
  EXPECT_EQ(StrToInt("+0042"), 42);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  for (const char* text : {"", "1.0", "1e2", "2147483648", "ten", "0x1", "-"}) {
    EXPECT_THROW(StrToInt(text), EConvertError) << "'" << text << "'";
  }
}

TEST(TextConvTest, WritingNumbers) {
  EXPECT_EQ(FloatToStr(10.0), "10");
  EXPECT_EQ(FloatToStr(100.0), "100");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  EXPECT_EQ(FloatToStr(-2.0), "-2");
  EXPECT_EQ(FloatToStr(0.1), "0.1");  // 15 digits hide the binary tail
  EXPECT_EQ(FloatToStr(123456789012345678.0), "1.23456789012346e+17");
  EXPECT_EQ(IntToStr(-123), "-123");
  EXPECT_EQ(FormatFloat2(0.75), "0.75");
  EXPECT_EQ(FormatFloat2(-2.5), "-2.50");
  EXPECT_EQ(FormatFloat2(1.01), "1.01");
  EXPECT_EQ(FormatFloat2(0.5 - 3 * 0.0912870929175277), "0.23");
}

TEST(TextConvTest, CommaLocaleReadsAndWritesCommas) {
  TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(StrToFloat("0,5"), 0.5);
  EXPECT_EQ(StrToFloat("2,5e1"), 25.0);
  EXPECT_THROW(StrToFloat("0.5"), EConvertError);
  EXPECT_EQ(FloatToStr(0.25), "0,25");
  EXPECT_EQ(FormatFloat2(-2.5), "-2,50");
}

}  // namespace
