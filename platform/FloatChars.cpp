#include "platform/FloatChars.h"

#include <algorithm>
#include <cmath>

// Header-only: no compiled library of the build machine's is linked.
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite non-zero value as decimal digits: value = 0.Digits * 10^(Exponent + 1),
// that is Digits[0] stands at 10^Exponent; no leading or trailing zeros.
struct TDecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// Reads fmt's text of a finite non-zero number, in either of its layouts.
TDecimalDigits DigitsOf(const std::string& text) {
  TDecimalDigits d;
  size_t i = 0;
  if (text[i] == '-') {
    d.Negative = true;
    ++i;
  }
  int pointAt = -1, lead = -1, count = 0;  // positions among all the mantissa's digits
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      pointAt = count;
      continue;
    }
    if (lead < 0 && text[i] != '0') lead = count;
    if (lead >= 0) d.Digits += text[i];
    ++count;
  }
  if (pointAt < 0) pointAt = count;
  int exponent = 0;
  if (i < text.size()) exponent = std::stoi(text.substr(i + 1));  // after 'e'
  d.Digits.erase(d.Digits.find_last_not_of('0') + 1);
  d.Exponent = pointAt - 1 - lead + exponent;
  return d;
}

// The scientific layout of to_chars and printf: one digit before the point,
// an exponent of at least two digits.
std::string Scientific(const TDecimalDigits& d) {
  std::string text = d.Negative ? "-" : "";
  text += d.Digits[0];
  if (d.Digits.size() > 1) text += '.' + d.Digits.substr(1);
  const int magnitude = std::abs(d.Exponent);
  text += d.Exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

}  // namespace

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value) {
  double parsed = 0.0;
  const fast_float::from_chars_result r = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  // fast_float rounds out-of-range decimal numbers to infinity or zero;
  // from_chars reports them.
  const char* p = first + (*first == '-');
  const bool decimal = IsDigit(*p) || *p == '.';
  bool nonZeroDigit = false;
  for (; p != r.ptr && *p != 'e' && *p != 'E'; ++p) nonZeroDigit |= IsDigit(*p) && *p != '0';
  if (decimal && (std::isinf(parsed) || (parsed == 0.0 && nonZeroDigit)))
    return {r.ptr, std::errc::result_out_of_range};
  value = parsed;
  return {r.ptr, std::errc()};
}

std::string PortableFloatCharsShortest(double value) {
  // fmt's "{}" gives the shortest digits (Dragonbox), in a layout of its own.
  const std::string text = fmt::format("{}", value);
  if (!std::isfinite(value) || value == 0.0) return text;  // "inf", "-nan", "-0", ...
  const TDecimalDigits d = DigitsOf(text);
  const int n = static_cast<int>(d.Digits.size());
  const int exponentDigits = std::abs(d.Exponent) >= 100 ? 3 : 2;
  const int scientificLength = n + (n > 1) + 2 + exponentDigits;
  int fixedLength;
  if (d.Exponent < 0)
    fixedLength = 1 + -d.Exponent + n;  // "0.", then zeros, then the digits
  else
    fixedLength = std::max(n, d.Exponent + 1) + (n > d.Exponent + 1);
  if (fixedLength > scientificLength) return Scientific(d);
  if (d.Exponent >= n - 1) {
    // A whole number: fixed notation shows all its digits, which may go on
    // past the shortest ones (2^70 is 1180591620717411303424).
    return fmt::format("{:.0f}", value);
  }
  std::string out = d.Negative ? "-" : "";
  if (d.Exponent < 0) return out + "0." + std::string(-d.Exponent - 1, '0') + d.Digits;
  return out + d.Digits.substr(0, d.Exponent + 1) + '.' + d.Digits.substr(d.Exponent + 1);
}

std::string PortableFloatCharsFixed(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

std::string PortableFloatCharsGeneral(double value, int digits) { return fmt::format("{:.{}g}", value, digits); }

#if SAMPLORA_STD_FLOAT_CHARS

namespace {

// Room for the 309 integer digits of the largest double, sign, point, and a
// 17-digit shortest text with its exponent.
constexpr int kTextRoom = 330;

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}

std::string FloatCharsShortest(double value) {
  char buffer[kTextRoom];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string FloatCharsFixed(double value, int decimals) {
  std::string text(static_cast<size_t>(kTextRoom + decimals), '\0');
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals).ptr;
  text.resize(static_cast<size_t>(end - text.data()));
  return text;
}

std::string FloatCharsGeneral(double value, int digits) {
  std::string text(static_cast<size_t>(kTextRoom + digits), '\0');
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, digits).ptr;
  text.resize(static_cast<size_t>(end - text.data()));
  return text;
}

#else

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return PortableFloatFromChars(first, last, value);
}
std::string FloatCharsShortest(double value) { return PortableFloatCharsShortest(value); }
std::string FloatCharsFixed(double value, int decimals) { return PortableFloatCharsFixed(value, decimals); }
std::string FloatCharsGeneral(double value, int digits) { return PortableFloatCharsGeneral(value, digits); }

#endif
