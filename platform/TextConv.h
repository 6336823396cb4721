#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Number <-> text conversions with the user's decimal separator. The separator
// is taken from the default QLocale, which is the system locale unless a
// program (or a test) pins another one with QLocale::setDefault.

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The decimal separator of the current locale, e.g. '.' or ','.
char DecimalSeparator();

// Parses decimal text: optional sign, digits with at most one decimal
// separator (at least one digit), optional exponent (e/E, optional sign,
// digits). Surrounding blanks are ignored. Anything else (empty text, "nan",
// "inf", hex, trailing junk, a value beyond the double range) throws EConvertError.
double StrToFloat(const std::string& text);

// Parses an optionally signed decimal integer within the int32 range; surrounding
// blanks are ignored. Anything else throws EConvertError.
int32_t StrToInt(const std::string& text);

// General form: up to 15 significant digits, no trailing zeros, whole numbers
// without a separator ("10", "0.5", "1e+20").
std::string FloatToStr(double value);

// Decimal text of an integer.
std::string IntToStr(int64_t value);

// value with exactly two decimals ("%.2f"), e.g. "0.75" or "-2,50".
std::string FormatFloat2(double value);
