#include "sim/PopulationText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ShownText.h"
#include "platform/TextConv.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A cell quoted in a problem is cut after this many characters.
constexpr size_t QuotedCellLength = 20;
constexpr std::string_view Ellipsis = "\xE2\x80\xA6";
// A file of unknown size is read in pieces of at least this size.
constexpr size_t ReadChunk = size_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The content of a cell: without blanks around it and one pair of quotes.
std::string_view CellContent(std::string_view cell) {
  cell = TrimmedBlanks(cell);
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = TrimmedBlanks(cell.substr(1, cell.size() - 2));
  return cell;
}

// Calls `take(position, cell)` for each non-empty cell of `line`, in order,
// until it returns false; `position` counts every cell from 0, empty ones too.
template <typename TTake>
void ForEachCell(std::string_view line, bool commaSplits, TTake take) {
  size_t i = 0;
  for (size_t position = 0;; ++position) {
    const size_t start = i;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"')
        quoted = !quoted;
      else if (!quoted && (c == '\t' || c == ';' || (c == ',' && commaSplits)))
        break;
    }
    const std::string_view cell = CellContent(line.substr(start, i - start));
    if (!cell.empty() && !take(position, cell)) return;
    if (i >= line.size()) return;
    ++i;
  }
}

// True when `text` holds a ';' outside double quotes (quotes end with their line).
bool SplitsOnSemicolons(std::string_view text) {
  bool quoted = false;
  for (const char c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (c == '\n' || c == '\r')
      quoted = false;
    else if (c == ';' && !quoted)
      return true;
  }
  return false;
}

// The number in `cell`, read with `separator` or with '.'; `buffer` is
// working space kept between calls.
std::optional<double> CellNumber(std::string_view cell, char separator, std::string& buffer) {
  // A '.' can only be read as the decimal separator: with another separator
  // in use the first reading would fail, so it is skipped.
  const char used = separator != '.' && cell.find('.') != std::string_view::npos ? '.' : separator;
  buffer.assign(cell);
  try {
    return StrToFloat(buffer, used);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// `cell` in quotes for a problem, cut after QuotedCellLength characters.
std::string Quoted(std::string_view cell) {
  size_t characters = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    // A UTF-8 character starts at every byte that does not continue one.
    if ((static_cast<unsigned char>(cell[i]) & 0xC0) != 0x80 && characters++ == QuotedCellLength)
      return "\"" + ShownText(cell.substr(0, i)) + std::string(Ellipsis) + "\"";
  }
  return "\"" + ShownText(cell) + "\"";
}

// The UTF-8 of `text` when it starts with a UTF-16 byte order mark (little or
// big endian), as a spreadsheet's "Unicode text" is saved; an unpaired
// surrogate or a last odd byte becomes U+FFFD. Nothing for other text.
std::optional<std::string> FromUtf16(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  bool little = false;
  if (byte(0) == 0xFF && byte(1) == 0xFE)
    little = true;
  else if (!(byte(0) == 0xFE && byte(1) == 0xFF))
    return std::nullopt;
  const auto unit = [&](size_t i) -> uint32_t {
    return little ? byte(i) | uint32_t{byte(i + 1)} << 8 : uint32_t{byte(i)} << 8 | byte(i + 1);
  };
  const auto append = [](std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  constexpr uint32_t Replacement = 0xFFFD;
  std::string out;
  out.reserve(text.size() / 2);
  size_t i = 2;
  for (; i + 1 < text.size(); i += 2) {
    const uint32_t first = unit(i);
    if (first >= 0xD800 && first <= 0xDBFF && i + 3 < text.size()) {
      const uint32_t second = unit(i + 2);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        append(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        i += 2;
        continue;
      }
    }
    append(out, first >= 0xD800 && first <= 0xDFFF ? Replacement : first);
  }
  if (i < text.size()) append(out, Replacement);
  return out;
}

std::string LineText(size_t line) { return "Line " + std::to_string(line); }

TPopulationRead Refused(std::string problem) {
  TPopulationRead read;
  read.Problem = std::move(problem);
  return read;
}

std::string OpenProblem(const std::string& path, const std::string& problem) {
  return "Could not open \"" + ShownText(path) + "\": " + problem;
}

std::filesystem::path FilePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* OpenForReading(const std::string& path) {
#ifdef _WIN32
  return _wfopen(FilePath(path).c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// Reads the whole file into `bytes`, or at most `limit` + 1 bytes of it;
// `sizeHint` is the size the file is expected to have (0 when not known).
// Returns 0 or the errno-style reason of a failure.
int ReadFile(std::FILE* file, size_t sizeHint, size_t limit, std::string& bytes) {
  // One byte more than expected, so that reading the whole file meets its end.
  size_t want = std::min(sizeHint, limit) + 1;
  for (;;) {
    const size_t have = bytes.size();
    bytes.resize(have + want);
    errno = 0;
    const size_t got = std::fread(bytes.data() + have, 1, want, file);
    bytes.resize(have + got);
    if (got < want) return std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    if (bytes.size() > limit) return 0;
    want = std::min(std::max(bytes.size(), ReadChunk), limit + 1 - bytes.size());
  }
}

std::string TooLargeProblem() {
  return "The file is larger than " + std::to_string(MaxPopulationBytes >> 20) +
         " MiB, more than a population may hold.";
}

}  // namespace

namespace {

// A problem lists at most this many of a table's columns.
constexpr size_t ListedColumns = 8;

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The names of `columns` for a problem: "a", "b", "c"; the unnamed as their numbers.
std::string ColumnList(const std::vector<std::string>& columns) {
  std::string list;
  for (size_t i = 0; i < columns.size() && i < ListedColumns; ++i) {
    if (i > 0) list += ", ";
    list += columns[i].empty() ? "column " + std::to_string(i + 1) : Quoted(columns[i]);
  }
  if (columns.size() > ListedColumns) list += ", " + std::string(Ellipsis);
  return list;
}

bool HasNames(const std::vector<std::string>& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const std::string& name) { return !name.empty(); });
}

// The position (from 0) of the column `chosen` names among `columns`, or the problem.
std::optional<size_t> ColumnPosition(const std::vector<std::string>& columns, std::string_view chosen,
                                     std::string& problem) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == chosen) return i;
  for (size_t i = 0; i < columns.size(); ++i)
    if (SameLetters(columns[i], chosen)) return i;
  const bool digits = std::all_of(chosen.begin(), chosen.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::string count = std::to_string(columns.size()) + (columns.size() == 1 ? " column" : " columns");
  if (digits) {
    // More digits than any count of columns: no such column, however many.
    const std::string_view number = chosen.substr(std::min(chosen.find_first_not_of('0'), chosen.size()));
    if (!number.empty() && number.size() <= 9 && std::stoul(std::string(number)) <= columns.size())
      return std::stoul(std::string(number)) - 1;
    problem = "There is no column " + ShownText(chosen) + ": the data holds " + count + ", numbered from 1.";
  } else if (HasNames(columns)) {
    problem = "No column is named " + Quoted(chosen) + ": the columns are " + ColumnList(columns) + ".";
  } else {
    problem = "The data has no header line naming its columns: choose one by its number, 1 to " +
              std::to_string(columns.size()) + ".";
  }
  return std::nullopt;
}

}  // namespace

std::string ColumnText(const std::vector<std::string>& columns, size_t number) {
  std::string text = "column " + std::to_string(number);
  if (number >= 1 && number <= columns.size() && !columns[number - 1].empty())
    text += " (" + Quoted(columns[number - 1]) + ")";
  return text;
}

TPopulationRead ReadPopulationText(std::string_view text, char separator, std::string_view column) {
  if (const std::optional<std::string> utf8 = FromUtf16(text)) return ReadPopulationText(*utf8, separator, column);
  // No text holds a NUL; UTF-16 without its mark is the usual source of them.
  if (text.find('\0') != std::string_view::npos)
    return Refused("The file holds NUL bytes, as UTF-16 text without a byte order mark does: save it as UTF-8 "
                   "or as UTF-16 with a byte order mark.");
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
  const bool semicolons = SplitsOnSemicolons(text);
  const bool commaSplits = separator != ',' && !semicolons;
  if (semicolons) separator = ',';
  TPopulationRead read;
  std::string buffer;
  bool headerPossible = true;
  std::vector<std::string> header;  // the header's cells by position
  // The position of the column read from a table; none before the first line
  // of numbers, and for text of one column.
  std::optional<size_t> position;
  size_t line = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view lineText = text.substr(pos, end - pos);
    pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    ++line;

    std::string_view first, cell;
    size_t cells = 0;
    ForEachCell(lineText, commaSplits, [&](size_t at, std::string_view content) {
      if (cells++ == 0) first = content;
      if (position && at == *position) cell = content;
      return position ? at < *position : cells < 2;
    });
    if (cells == 0) continue;

    const bool mayBeHeader = headerPossible;
    headerPossible = false;
    if (mayBeHeader) {
      // The whole line: a header's names, or the first line of numbers and the width of the table.
      std::vector<std::string> names;
      bool allNumbers = true;
      ForEachCell(lineText, commaSplits, [&](size_t at, std::string_view content) {
        names.resize(at + 1);
        names[at] = content;
        allNumbers = allNumbers && CellNumber(content, separator, buffer).has_value();
        return true;
      });
      if (!allNumbers) {
        header = std::move(names);
        continue;
      }
    }
    if (!position && read.Values.empty() && (cells > 1 || !column.empty())) {
      // The first line of numbers: a table when it holds several, or when a column is chosen.
      size_t width = 1;
      ForEachCell(lineText, commaSplits, [&](size_t at, std::string_view) {
        width = at + 1;
        return true;
      });
      read.Columns = header;
      read.Columns.resize(std::max(header.size(), width));
      if (column.empty()) {
        read.ColumnNeeded = true;
        read.Problem = LineText(line) + " holds more than one value: the data is a table of " +
                       std::to_string(read.Columns.size()) + " columns" +
                       (HasNames(read.Columns) ? " (" + ColumnList(read.Columns) + ")" : std::string()) +
                       "; choose the one to read.";
        return read;
      }
      std::string problem;
      position = ColumnPosition(read.Columns, column, problem);
      if (!position) {
        TPopulationRead refused = Refused(problem);
        refused.Columns = std::move(read.Columns);
        return refused;
      }
      read.Column = *position + 1;
      ForEachCell(lineText, commaSplits, [&](size_t at, std::string_view content) {
        if (at == *position) cell = content;
        return at < *position;
      });
    }
    std::string_view value = first;
    if (position) {
      if (cell.empty()) continue;
      value = cell;
    } else if (cells > 1) {
      return Refused(LineText(line) + " holds more than one value: the population is one column of numbers.");
    }
    const std::optional<double> number = CellNumber(value, separator, buffer);
    if (!number) {
      if (position)
        return Refused(LineText(line) + " is not a number in " + ColumnText(read.Columns, read.Column) + ": " +
                       Quoted(value) + ".");
      return Refused(LineText(line) + " is not a number: " + Quoted(value) + ".");
    }
    if (read.Values.size() == MaxPopulation) {
      const std::string most = std::to_string(MaxPopulation);
      return Refused("The data holds more than " + most + " values (line " + std::to_string(line) +
                     "): a population may have at most " + most + ".");
    }
    read.Values.push_back(*number);
  }
  if (read.Values.empty()) {
    if (read.Column == 0) return Refused("The data holds no numbers.");
    return Refused("The data holds no numbers in " + ColumnText(read.Columns, read.Column) + ".");
  }
  return read;
}

TPopulationRead ReadPopulationFile(const std::string& path, char separator, std::string_view column) {
  std::FILE* file = OpenForReading(path);
  if (!file) return Refused(OpenProblem(path, std::strerror(errno)));
  // A file known to be too large is refused unread; one that grows while it
  // is read, or has no size, is cut just past the limit.
  std::error_code noSize;
  const std::uintmax_t size = std::filesystem::file_size(FilePath(path), noSize);
  std::string bytes;
  int error = 0;
  if (noSize || size <= MaxPopulationBytes) error = ReadFile(file, noSize ? 0 : size_t(size), MaxPopulationBytes, bytes);
  std::fclose(file);
  if (error) return Refused(OpenProblem(path, std::strerror(error)));
  if ((!noSize && size > MaxPopulationBytes) || bytes.size() > MaxPopulationBytes)
    return Refused(OpenProblem(path, TooLargeProblem()));
  TPopulationRead read = ReadPopulationText(bytes, separator, column);
  if (!read.Ok()) read.Problem = OpenProblem(path, read.Problem);
  return read;
}
