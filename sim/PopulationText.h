#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A population as a teacher supplies it: one column of numbers in plain text,
// CSV or TSV, as a spreadsheet saves or copies it.
//   - Lines end in LF, CR LF or CR; a UTF-8 byte order mark is skipped, and
//     text that starts with a UTF-16 one (little or big endian) is read as
//     UTF-16.
//   - A line is split into cells on tab, ';' and, unless ',' is the decimal
//     separator, ','; separators within double quotes do not split. Blanks
//     around a cell and one pair of double quotes around it are removed;
//     empty cells are ignored, and so are lines without a non-empty cell.
//   - A line holds at most one value. A number is read with the decimal
//     separator in use or with '.'.
//   - The first line with a cell is a header, and skipped, when one of its
//     cells is not a number.

// The most values a population may hold.
inline constexpr size_t MaxPopulation = 1000000;
// A longer file is refused without being read whole; a full population fits
// well within it.
inline constexpr size_t MaxPopulationBytes = size_t{64} << 20;

// A population as read: its values, or the first problem in the window's words.
struct TPopulationRead {
  bool Ok() const { return Problem.empty(); }

  std::vector<double> Values;  // in the text's order; empty unless Ok()
  std::string Problem;         // the first problem, one sentence; empty when Ok()
};

// Reads the population in `text` with `separator` as the decimal separator
// ('.' or ','). Problems: a line with two values, a cell that is not a
// number, no number at all, more than MaxPopulation values. Lines are
// numbered from 1, counting every line of the text.
TPopulationRead ReadPopulationText(std::string_view text, char separator);

// Reads the file at `path` (UTF-8) whole and then as ReadPopulationText. Any
// problem reads "Could not open "PATH": <problem>", with the system's reason
// when the file cannot be read.
TPopulationRead ReadPopulationFile(const std::string& path, char separator);
