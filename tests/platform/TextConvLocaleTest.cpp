#include <QLocale>

#include <gtest/gtest.h>

#include "platform/TextConv.h"

namespace {

// Pins a locale for one test and restores the "C" locale the tests run in.
class TLocaleScope {
 public:
  explicit TLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~TLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

TEST(TextConvTest, CommaLocaleReadsAndWritesCommas) {
  TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(StrToFloat("0,5"), 0.5);
  EXPECT_EQ(StrToFloat("2,5e1"), 25.0);
  EXPECT_EQ(StrToFloat("5e-324"), 0x1p-1074);
  EXPECT_THROW(StrToFloat("0.5"), EConvertError);
  EXPECT_EQ(FloatToStr(0.25), "0,25");
  EXPECT_EQ(FormatFloat2(-2.5), "-2,50");
  EXPECT_EQ(FloatToStrShortest(0.1), "0,1");
  EXPECT_EQ(StrToFloat(FloatToStrShortest(1.0 / 3)), 1.0 / 3);
}

}  // namespace
