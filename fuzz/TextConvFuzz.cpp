// Fuzz target: the text conversions against a second, independent reading of
// their rules (the grammar split into parts, glibc's strtod and printf in the
// "C" locale as the reference for values, a regular expression for typed
// whole numbers), under the '.' and ',' separators, and the round trips the
// rules promise.
//
// Input: byte 0 picks the separator (bit 0: ','), the rest is the text. When
// the text is at least 8 bytes long its first 8 bytes are also read as a
// double and an int64, to drive the writers with every bit pattern.

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <utility>

#include "platform/TextConv.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "MISMATCH: %s; text '%s'\n", what.c_str(), text.c_str());
  std::abort();
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

bool AllDigits(const std::string& s) {
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

std::string Strip(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// The float grammar read as parts: [sign] mantissa [(e|E) [sign] digits], the
// mantissa being digits with at most one separator and at least one digit.
// Returns the number in C syntax, or nothing when the text is not a number.
std::optional<std::string> ReferenceFloatText(const std::string& text, char sep) {
  std::string s = Strip(text);
  std::string sign;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s.substr(0, 1);
    s = s.substr(1);
  }
  std::string mantissa = s, exponent;
  const size_t e = s.find_first_of("eE");
  if (e != std::string::npos) {
    mantissa = s.substr(0, e);
    exponent = s.substr(e + 1);
    std::string digits = exponent;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits = digits.substr(1);
    if (digits.empty() || !AllDigits(digits)) return std::nullopt;
  }
  const size_t dot = mantissa.find(sep);
  std::string whole = mantissa, frac;
  if (dot != std::string::npos) {
    whole = mantissa.substr(0, dot);
    frac = mantissa.substr(dot + 1);
  }
  if (!AllDigits(whole) || !AllDigits(frac) || whole.size() + frac.size() == 0) return std::nullopt;
  return sign + whole + "." + frac + (exponent.empty() ? "" : "e" + exponent);
}

// The integer grammar: [sign] digits, within int32.
std::optional<int32_t> ReferenceInt(const std::string& text) {
  std::string s = Strip(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s = s.substr(1);
  }
  if (s.empty() || !AllDigits(s)) return std::nullopt;
  int64_t value = 0;
  for (char ch : s) {
    value = value * 10 + (ch - '0');
    if (value > int64_t{1} << 32) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The typed whole number as one regular expression: ASCII white space around
// an optional '+' and digits, leading zeros aside at most 19 of them (exact
// for every range below 10^19).
std::optional<uint64_t> ReferenceWhole(const std::string& text, uint64_t low, uint64_t high) {
  static const QRegularExpression rule(QStringLiteral("\\A[ \t\n\r\v\f]*\\+?0*([0-9]{1,19})[ \t\n\r\v\f]*\\z"));
  const QRegularExpressionMatch match = rule.match(QString::fromStdString(text));
  if (!match.hasMatch()) return std::nullopt;
  const uint64_t value = match.captured(1).toULongLong();
  if (value < low || value > high) return std::nullopt;
  return value;
}

void CheckWhole(const std::string& text) {
  // The ranges of the seed and the samples, and the widest the reference covers.
  constexpr std::pair<uint64_t, uint64_t> ranges[] = {{0, 4294967295u}, {1, 100000}, {0, 9999999999999999999u}};
  for (const auto& [low, high] : ranges)
    if (ParseWholeNumber(text, low, high) != ReferenceWhole(text, low, high))
      Fail("ParseWholeNumber disagrees in " + std::to_string(low) + " .. " + std::to_string(high), text);
}

std::string Printf(const char* format, int precision, double value, char sep) {
  char buffer[512];
  locale_t previous = uselocale(CLocale());
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  uselocale(previous);
  std::string out = buffer;
  for (char& ch : out)
    if (ch == '.') ch = sep;
  return out;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Significant digits of a number text (digits before the exponent, leading zeros skipped).
int SignificantDigits(const std::string& text) {
  int digits = 0;
  bool started = false;
  for (char ch : text) {
    if (ch == 'e') break;
    if (ch < '0' || ch > '9') continue;
    if (ch != '0') started = true;
    if (started) ++digits;
  }
  // Trailing zeros of a whole number written without exponent are not significant.
  if (text.find_first_of(".,e") == std::string::npos)
    for (size_t i = text.size(); i > 0 && text[i - 1] == '0' && digits > 1; --i) --digits;
  return digits;
}

void CheckParse(const std::string& text, char sep) {
  const std::optional<std::string> c = ReferenceFloatText(text, sep);
  std::optional<double> expected;
  if (c) {
    errno = 0;
    const double v = strtod_l(c->c_str(), nullptr, CLocale());
    if (!std::isinf(v)) expected = v;  // underflow (ERANGE, finite) is read
  }
  for (int overload = 0; overload < 2; ++overload) {
    std::optional<double> got;
    try {
      got = overload == 0 ? StrToFloat(text) : StrToFloat(text, sep);
    } catch (const EConvertError&) {
    }
    if (got.has_value() != expected.has_value())
      Fail(expected ? "StrToFloat refused a number" : "StrToFloat read a non-number", text);
    if (got && !SameBits(*got, *expected))
      Fail("StrToFloat value " + Printf("%.*g", 17, *got, '.') + " != " + Printf("%.*g", 17, *expected, '.'), text);
  }

  const std::optional<int32_t> i = ReferenceInt(text);
  std::optional<int32_t> gotInt;
  try {
    gotInt = StrToInt(text);
  } catch (const EConvertError&) {
  }
  if (gotInt != i) Fail("StrToInt disagrees", text);
  if (i && StrToInt(IntToStr(*i)) != *i) Fail("IntToStr does not read back", text);
}

void CheckWrite(double v, char sep, const std::string& text) {
  const std::string general = FloatToStr(v);
  if (general != FloatToStr(v, sep) || general != Printf("%.*g", 15, v, sep))
    Fail("FloatToStr '" + general + "' != %.15g '" + Printf("%.*g", 15, v, sep) + "'", text);
  const std::string two = FormatFloat2(v);
  if (two != FormatFloat2(v, sep) || two != Printf("%.*f", 2, v, sep))
    Fail("FormatFloat2 '" + two + "' != %.2f '" + Printf("%.*f", 2, v, sep) + "'", text);
  if (!std::isfinite(v)) return;

  // 15 digits: reading the text back and writing it again gives the same
  // text; only the largest doubles round up past the double range.
  if (std::fabs(v) < 1.79769313486231e308 && FloatToStr(StrToFloat(general)) != general)
    Fail("FloatToStr text does not settle: " + general, text);

  // Shortest: reads back exactly, and one digit fewer would not.
  const std::string shortest = FloatToStrShortest(v);
  if (shortest != FloatToStrShortest(v, sep)) Fail("FloatToStrShortest overloads differ", text);
  if (!SameBits(StrToFloat(shortest), v)) Fail("shortest text '" + shortest + "' does not read back", text);
  // A whole number past 2^53 may be written in full (it is shorter than its
  // exponent form); its digits are then exact rather than fewest.
  const bool writtenInFull = shortest.find_first_of(".,e") == std::string::npos && std::fabs(v) >= 0x1p53;
  const int digits = SignificantDigits(shortest);
  if (digits > 1 && !writtenInFull) {
    const std::string fewer = Printf("%.*e", digits - 2, v, sep);
    // Near the top of the range the shorter text may lie beyond it.
    bool readsBack = false;
    try {
      readsBack = SameBits(StrToFloat(fewer), v);
    } catch (const EConvertError&) {
    }
    if (readsBack) Fail("shortest text '" + shortest + "' is not shortest: " + fewer, text);
  }

  // Whole numbers in the int32 range are written so that StrToInt reads them
  // (validation rewrites the count fields this way).
  const double whole = std::trunc(v);
  if (whole >= INT32_MIN && whole <= INT32_MAX && StrToInt(FloatToStr(whole)) != static_cast<int32_t>(whole))
    Fail("whole number text not read by StrToInt: " + FloatToStr(whole), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const QLocale comma(QLocale::German, QLocale::Germany);
  const char sep = (data[0] & 1) ? ',' : '.';
  QLocale::setDefault(sep == ',' ? comma : QLocale::c());
  if (DecimalSeparator() != sep) Fail("DecimalSeparator does not follow the locale", "");

  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckParse(text, sep);
  CheckWhole(text);
  std::optional<double> parsed;
  try {
    parsed = StrToFloat(text);
  } catch (const EConvertError&) {
  }
  if (parsed) CheckWrite(*parsed, sep, text);
  if (text.size() >= 8) {
    double v;
    int64_t i;
    std::memcpy(&v, text.data(), 8);
    std::memcpy(&i, text.data(), 8);
    CheckWrite(v, sep, text);
    std::optional<int32_t> back;
    try {
      back = StrToInt(IntToStr(i));
    } catch (const EConvertError&) {
    }
    if ((i >= INT32_MIN && i <= INT32_MAX) != back.has_value() || (back && *back != i))
      Fail("StrToInt(IntToStr(" + std::to_string(i) + "))", text);
    if (i >= 0 && ParseWholeNumber(IntToStr(i), 0, UINT64_MAX) != static_cast<uint64_t>(i))
      Fail("ParseWholeNumber(IntToStr(" + std::to_string(i) + "))", text);
  }
  return 0;
}
