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
//     separator, ','; separators within double quotes do not split. Text that
//     holds a ';' outside double quotes is split on tab and ';' only, and its
//     ',' is a decimal separator whatever the one in use, as spreadsheets save
//     CSV where the decimal separator is ','. Blanks around a cell and one
//     pair of double quotes around it are removed; empty cells are ignored,
//     and so are lines without a non-empty cell.
//   - A line holds at most one value. A number is read with the decimal
//     separator in use or with '.'.
//   - The first line with a cell is a header, and skipped, when one of its
//     cells is not a number.
// Text whose first line of numbers holds more than one value is a table of
// several columns: one of them is read, chosen by the header's name or by its
// number from 1 (the cells of a line counted from the first, empty ones too),
// and its cells follow the rules above; a line whose cell in that column is
// empty is skipped.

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
  // A table of several columns: its header's names (empty for a column
  // without one, all empty without a header), one per column.
  std::vector<std::string> Columns;
  // Refused only because the table's column was not chosen: read it again
  // with one of Columns.
  bool ColumnNeeded = false;
  // The column read, from 1; 0 for text of one column.
  size_t Column = 0;
};

// How a problem or a message names column `number` (from 1) of `columns`:
// column 2 ("weight"), or column 2 where it has no name.
std::string ColumnText(const std::vector<std::string>& columns, size_t number);

// Reads the population in `text` with `separator` as the decimal separator
// ('.' or ','), from the table's `column` when it has several: a name of
// its header (as written, else in any ASCII letter case) or a whole number
// from 1; empty: none chosen. Problems: a line with two values, a cell that
// is not a number, no number at all, more than MaxPopulation values, a table
// whose column is not chosen (ColumnNeeded) or has no such column. Lines are
// numbered from 1, counting every line of the text.
TPopulationRead ReadPopulationText(std::string_view text, char separator, std::string_view column = {});

// Reads the file at `path` (UTF-8) whole and then as ReadPopulationText. Any
// problem reads "Could not open "PATH": <problem>", with the system's reason
// when the file cannot be read.
TPopulationRead ReadPopulationFile(const std::string& path, char separator, std::string_view column = {});
