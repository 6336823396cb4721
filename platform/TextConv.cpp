#include "platform/TextConv.h"

#include <algorithm>
#include <charconv>

#include "platform/FloatChars.h"

namespace {

// Allowed around the numbers StrToFloat and StrToInt read.
constexpr const char* kBlanks = " \t";
// Allowed around a typed whole number (ParseWholeNumber).
constexpr const char* kWhiteSpace = " \t\n\r\v\f";

std::string Trimmed(const std::string& text, const char* blanks = kBlanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer text: its sign ('+', '-', or 0 when there is none) and magnitude.
struct TIntegerText {
  char sign = 0;
  uint64_t magnitude = 0;
};

// Reads the whole of `text` as an optional sign and at least one digit;
// nothing when the text has another shape or the magnitude passes 2^64 - 1.
std::optional<TIntegerText> ReadInteger(const std::string& text) {
  TIntegerText out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.sign = text[i++];
  if (i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    if (out.magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    out.magnitude = out.magnitude * 10 + digit;
  }
  return out;
}

// A decimal number text checked against the grammar and rewritten for
// FloatFromChars: '.' as separator, no leading '+'.
struct TDecimalText {
  std::string text;
  bool negative = false;
  // Decimal exponent of the leading non-zero digit, saturated; meaningful only
  // when the number is not zero.
  int64_t leadExponent = 0;
};

// Returns false when `in` does not have the accepted shape.
bool ParseDecimal(const std::string& in, char separator, TDecimalText& out) {
  constexpr int64_t Saturation = int64_t{1} << 40;  // far beyond any double, far from overflow
  size_t i = 0;
  out.text.clear();
  if (i < in.size() && (in[i] == '+' || in[i] == '-')) {
    out.negative = in[i] == '-';
    if (out.negative) out.text += '-';
    ++i;
  }
  int64_t digits = 0, intDigits = 0, firstNonZero = -1;
  const auto takeDigits = [&] {
    while (i < in.size() && IsDigit(in[i])) {
      if (firstNonZero < 0 && in[i] != '0') firstNonZero = digits;
      out.text += in[i++];
      ++digits;
    }
  };
  takeDigits();
  intDigits = digits;
  if (i < in.size() && in[i] == separator) {
    out.text += '.';
    ++i;
    takeDigits();
  }
  if (digits == 0) return false;
  int64_t exponent = 0;
  if (i < in.size() && (in[i] == 'e' || in[i] == 'E')) {
    out.text += 'e';
    ++i;
    bool expNegative = false;
    if (i < in.size() && (in[i] == '+' || in[i] == '-')) {
      expNegative = in[i] == '-';
      out.text += in[i++];
    }
    const size_t expStart = i;
    while (i < in.size() && IsDigit(in[i])) {
      exponent = std::min(exponent * 10 + (in[i] - '0'), Saturation);
      out.text += in[i++];
    }
    if (i == expStart) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != in.size()) return false;
  out.leadExponent = firstNonZero < 0 ? 0 : intDigits - 1 - firstNonZero + exponent;
  return true;
}

[[noreturn]] void NotA(const char* what, const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid " + what);
}

// Writes the '.' of locale-free text as `separator`.
std::string WithSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// Significant digits of FloatToStr: DBL_DIG, so that a number typed with up
// to 15 digits comes back as typed.
constexpr int kFloatToStrDigits = 15;

}  // namespace

double StrToFloat(const std::string& text) { return StrToFloat(text, DecimalSeparator()); }

double StrToFloat(const std::string& text, char separator) {
  TDecimalText decimal;
  if (!ParseDecimal(Trimmed(text), separator, decimal)) NotA("floating point value", text);
  const char* first = decimal.text.data();
  const char* last = first + decimal.text.size();
  double value = 0.0;
  const auto [end, ec] = FloatFromChars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a double: underflow passes silently as zero.
    // Too large: not a value the program can hold.
    if (decimal.leadExponent < 0) return decimal.negative ? -0.0 : 0.0;
    NotA("floating point value", text);
  }
  if (ec != std::errc() || end != last) NotA("floating point value", text);
  return value;
}

int32_t StrToInt(const std::string& text) {
  const std::optional<TIntegerText> n = ReadInteger(Trimmed(text));
  const bool negative = n && n->sign == '-';
  if (!n || n->magnitude > (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX})) NotA("integer value", text);
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(n->magnitude) : static_cast<int64_t>(n->magnitude));
}

std::optional<uint64_t> ParseWholeNumber(const std::string& text, uint64_t low, uint64_t high) {
  const std::optional<TIntegerText> n = ReadInteger(Trimmed(text, kWhiteSpace));
  if (!n || n->sign == '-' || n->magnitude < low || n->magnitude > high) return std::nullopt;
  return n->magnitude;
}

std::string FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

std::string FloatToStr(double value, char separator) { return FormatGeneral(value, kFloatToStrDigits, separator); }

std::string FloatToStrShortest(double value) { return FloatToStrShortest(value, DecimalSeparator()); }

std::string FloatToStrShortest(double value, char separator) {
  return WithSeparator(FloatCharsShortest(value), separator);
}

std::string IntToStr(int64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string FormatFloat2(double value) { return FormatFloat2(value, DecimalSeparator()); }

std::string FormatFloat2(double value, char separator) { return FormatFixed(value, 2, separator); }

std::string FormatFixed(double value, int decimals) { return FormatFixed(value, decimals, DecimalSeparator()); }

std::string FormatFixed(double value, int decimals, char separator) {
  return WithSeparator(FloatCharsFixed(value, decimals), separator);
}

std::string FormatGeneral(double value, int digits) { return FormatGeneral(value, digits, DecimalSeparator()); }

std::string FormatGeneral(double value, int digits, char separator) {
  return WithSeparator(FloatCharsGeneral(value, digits), separator);
}

std::string UnsignedZero(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}
