#pragma once

#include <charconv>
#include <string>

// Locale-free texts of doubles, '.' as separator, exactly as std::to_chars
// writes them and std::from_chars (chars_format::general) reads them. Where the
// standard library converts floating point itself it does the work; where it
// does not (some lack it), fast_float reads and fmt writes the same texts.
// Those portable versions are built everywhere, so that a desktop build
// compares them with the standard library.

// 1 when the standard library has std::to_chars and std::from_chars for
// floating point; the one place that decides which of the two versions serve.
#if defined(__cpp_lib_to_chars)
#define SAMPLORA_STD_FLOAT_CHARS 1
#else
#define SAMPLORA_STD_FLOAT_CHARS 0
#endif

// As std::from_chars(first, last, value, std::chars_format::general): the
// longest prefix that is a decimal number (optional '-', no '+'), "inf",
// "infinity" or "nan"; result_out_of_range, value untouched, when a decimal
// number rounds to infinity or to zero though a digit of it is not zero.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// As std::to_chars(value): the shortest text that reads back as value, fixed
// or scientific ("1e+20", "5e-324"), whichever is shorter, fixed on a tie.
std::string FloatCharsShortest(double value);

// As std::to_chars(value, std::chars_format::fixed, decimals), i.e. "%.*f";
// decimals >= 0.
std::string FloatCharsFixed(double value, int decimals);

// As std::to_chars(value, std::chars_format::general, digits), i.e. "%.*g";
// digits >= 1.
std::string FloatCharsGeneral(double value, int digits);

// The portable versions of the four above (fast_float and fmt), whichever
// version serves.
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value);
std::string PortableFloatCharsShortest(double value);
std::string PortableFloatCharsFixed(double value, int decimals);
std::string PortableFloatCharsGeneral(double value, int digits);
