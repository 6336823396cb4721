// Fuzz target: the population reader on arbitrary text. What it reads is a
// population the From Data kind can hold, and reads again the same from the
// values written one a line; what it refuses it refuses with one sentence
// and no values.
//
// Input: byte 0 picks the decimal separator (bit 0: ','), the rest is the text.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "sim/PopulationText.h"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "POPULATION INVARIANT BROKEN: %s\n  text: %.*s\n", what.c_str(), int(text.size() > 400 ? 400 : text.size()),
               text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char sep = (data[0] & 1) ? ',' : '.';
  // Bit 1: a table's column chosen, by its number 1 to 4 (bits 2 and 3).
  const std::string column = (data[0] & 2) ? std::to_string(1 + (data[0] >> 2 & 3)) : std::string();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const TPopulationRead read = ReadPopulationText(text, sep, column);
  if (!read.Ok()) {
    if (!read.Values.empty()) Fail("a refused population keeps values", text);
    if (read.Problem.find_first_of("\r\n") != std::string::npos) Fail("the problem is not one line: " + read.Problem, text);
    return 0;
  }

  if (read.Values.empty() || read.Values.size() > MaxPopulation) Fail("a population of the wrong size was read", text);
  for (double v : read.Values)
    if (!std::isfinite(v)) Fail("a value that is not finite was read", text);
  try {
    const TPopulation population(read.Values);
    if (population.Size() != read.Values.size()) Fail("the population lost values", text);
  } catch (const std::exception& e) {
    Fail(std::string("the values read make no population: ") + e.what(), text);
  }

  // The values written one a line, in the separator read with, read back
  // bit for bit.
  std::string written;
  for (double v : read.Values) written += FloatToStrShortest(v, sep) + "\n";
  const TPopulationRead again = ReadPopulationText(written, sep);
  if (!again.Ok()) Fail("the values written back are refused: " + again.Problem, text);
  if (again.Values.size() != read.Values.size() ||
      std::memcmp(again.Values.data(), read.Values.data(), sizeof(double) * read.Values.size()) != 0)
    Fail("the values written back read as others", text);
  return 0;
}
