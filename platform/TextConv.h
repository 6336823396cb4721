#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Number <-> text conversions with the user's decimal separator. The separator
// is taken from the default QLocale, which is the system locale unless a
// program (or a test) pins another one with QLocale::setDefault; builds
// without Qt always use '.'. Apart from the
// separator nothing depends on a locale: the C library's locale is never read.
// The overloads taking `separator` use that character instead; it must be
// neither a digit, a sign, a blank nor 'e'/'E'.

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The decimal separator of the current locale, e.g. '.' or ','; '.' when the
// locale's separator is not a single ASCII character.
char DecimalSeparator();

// Parses decimal text: optional sign, digits with at most one decimal
// separator (at least one digit), optional exponent (e/E, optional sign,
// digits). Surrounding blanks (spaces, tabs) are ignored. Returns the nearest
// double; subnormal values are read as such, and a value too small for any
// double gives zero of the text's sign. Anything else (empty text, "nan",
// "inf", hex, trailing junk, a value beyond the double range) throws EConvertError.
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, char separator);

// Parses an optionally signed decimal integer within the int32 range; surrounding
// blanks are ignored. Anything else throws EConvertError.
int32_t StrToInt(const std::string& text);

// Reads a whole number written in digits, as a user types a count or a seed:
// an optional '+', digits (leading zeros allowed), and around them any ASCII
// white space (space, tab, line feed, carriage return, vertical tab, form
// feed). No '-' (not even "-0"), no decimal separator, no exponent: "10.0" and
// "1e2" are refused. Returns the value when it lies in low .. high, nothing
// for any other text.
std::optional<uint64_t> ParseWholeNumber(const std::string& text, uint64_t low, uint64_t high);

// General form: up to 15 significant digits, no trailing zeros, whole numbers
// without a separator ("10", "0.5", "1e+20"), like printf's "%.15g".
std::string FloatToStr(double value);
std::string FloatToStr(double value, char separator);

// The shortest text that StrToFloat reads back as exactly `value` (finite
// values; sign of zero included), e.g. "0.1", "1e+20", "5e-324".
std::string FloatToStrShortest(double value);
std::string FloatToStrShortest(double value, char separator);

// Decimal text of an integer.
std::string IntToStr(int64_t value);

// value with exactly two decimals ("%.2f"), e.g. "0.75" or "-2,50".
std::string FormatFloat2(double value);
std::string FormatFloat2(double value, char separator);

// value with exactly `decimals` decimals ("%.*f"), decimals >= 0; every
// integer digit is written, however large the value.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(double value, int decimals, char separator);

// value with `digits` significant digits, digits >= 1, and no trailing zeros
// ("%.*g"): fixed from 1e-4 to below 10^digits, else with an exponent.
std::string FormatGeneral(double value, int digits);
std::string FormatGeneral(double value, int digits, char separator);

// A number's text without its minus sign where no digit of it is other than
// 0: "-0.00" reads "0.00", "-0.01" stays as it is.
std::string UnsignedZero(std::string text);
