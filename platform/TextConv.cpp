#include "platform/TextConv.h"

#include <QLocale>

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Swaps the locale's separator for '.', so the C library can read the text;
// returns empty when the text does not have the accepted shape.
std::string ToCNumber(const std::string& text, char separator) {
  std::string out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) { out += text[i++]; ++digits; }
  if (i < text.size() && text[i] == separator) {
    out += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) { out += text[i++]; ++digits; }
  }
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) { out += text[i++]; ++expDigits; }
    if (expDigits == 0) return {};
  }
  if (i != text.size()) return {};
  return out;
}

[[noreturn]] void NotA(const char* what, const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid " + what);
}

// Writes '.' of C-formatted text as the locale's separator.
std::string WithSeparator(std::string text) {
  const char separator = DecimalSeparator();
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

}  // namespace

char DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

double StrToFloat(const std::string& text) {
  const std::string c = ToCNumber(Trimmed(text), DecimalSeparator());
  if (c.empty()) NotA("floating point value", text);
  // The application object switches the C library to the user's locale, so
  // read the '.'-text under an explicit "C" locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  errno = 0;
  const double value = strtod_l(c.c_str(), nullptr, cLocale);
  if (std::isinf(value) || (errno == ERANGE && value != 0)) NotA("floating point value", text);
  return value;
}

int32_t StrToInt(const std::string& text) {
  const std::string t = Trimmed(text);
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  if (i == t.size()) NotA("integer value", text);
  for (size_t j = i; j < t.size(); ++j) {
    if (!IsDigit(t[j])) NotA("integer value", text);
  }
  errno = 0;
  const long long value = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) NotA("integer value", text);
  return static_cast<int32_t>(value);
}

std::string FloatToStr(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  return WithSeparator(std::string(buffer, end));
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string FormatFloat2(double value) {
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
  return WithSeparator(std::string(buffer, end));
}
