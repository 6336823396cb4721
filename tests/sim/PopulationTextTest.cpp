/*
 * Feeds text and files to the population reader and compares what comes back: the values, the
 * exact wording of a problem, and the column read. Most tests are tables of cases run in one loop,
 * where a label or the input text identifies a failing row. The in-memory tests cover separators,
 * headers, encodings, column choice and the size limit. The file tests write real files through
 * WriteFile and check that problems then carry the escaped path in front. A result holds either
 * values or a problem, and a problem leaves the values empty.
 */
#include "sim/PopulationText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"

namespace {

const std::string TwoValues = " holds more than one value: the population is one column of numbers.";
const std::string TwoColumns = " holds more than one value: the data is a table of 2 columns; choose the one to read.";
// The header "x" titles the first column alone, so the second is cited by its number.
const std::string XAndColumn2 =
    " holds more than one value: the data is a table of 2 columns (\"x\", column 2); choose the one to read.";
const std::string NoNumbers = "The data holds no numbers.";
const std::string Utf16WithoutMark =
    "The file holds NUL bytes, as UTF-16 text without a byte order mark does: save it as UTF-8 or as UTF-16 "
    "with a byte order mark.";

// `name` in `dir` as a UTF-8 path, and the file written there with `bytes`.
std::string WriteFile(const TTempDir& dir, const std::u8string& name, const std::string& bytes) {
  // A char8_t name is taken as UTF-8 on every platform; a plain char string would go through the
  // code page on Windows.
  const std::filesystem::path path = dir.path / name;
  // Binary mode keeps CR LF and byte order marks as given. The temporary stream closes at the end
  // of the statement, so the bytes are in the file before a test reads it.
  std::ofstream(path, std::ios::binary) << bytes;
  const std::u8string utf8 = path.u8string();
  // A std::u8string does not convert to std::string, hence the copy byte by byte.
  return std::string(utf8.begin(), utf8.end());
}

// `text` as UTF-16 bytes with a byte order mark, in either byte order.
std::string Utf16(const std::u16string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  // Works on code units, not characters: U+1D465 goes out as its two surrogates, D835 and DC65,
  // and a lone surrogate passes unchanged, which the D800 case below needs.
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

}  // namespace

TEST(PopulationTextTest, ReadsOneColumnAsSpreadsheetsAndEditorsSaveIt) {
  struct Case {
    const char* what;
    std::string text;
    char separator;
    std::vector<double> values;
  };
  // The separator is the decimal one, and it decides what splits cells: with ',' the text "1,5;"
  // is one number and an empty cell. Empty cells around a value are ignored, so "\t2" still gives
  // 2. A line of empty cells does not use up the header, so "height," after ",," is still accepted
  // as a title. Several titles above single values remain one column.
  const Case cases[] = {
      {"plain column", "1\n2.5\n-3\n", '.', {1, 2.5, -3}},
      {"no line end at the end", "1\n2", '.', {1, 2}},
      {"number forms", "1e3\n+2\n-0.5\n.25\n", '.', {1000, 2, -0.5, 0.25}},
      {"CSV with header", "height\n1.5\n2\n", '.', {1.5, 2}},
      {"CSV quoted, trailing commas", "\"height\",\n\"1.5\",\n 2 ,,\n", '.', {1.5, 2}},
      {"TSV with header", "x\t\n1\t\n\t2\n", '.', {1, 2}},
      {"decimal comma, ';' cells", "Gr\xC3\xB6\xC3\x9F" "e;\n1,5;\n2,25;\n", ',', {1.5, 2.25}},
      {"'.' read beside the decimal comma", "1.5\n2,5\n", ',', {1.5, 2.5}},
      {"quotes keep a comma in the cell", "\"1,5\"\n", ',', {1.5}},
      {"blanks inside quotes", "\" 7 \"\n", '.', {7}},
      {"blank lines and CR LF", "\r\n  \r\n1\r\n\t\r\n2\r\n", '.', {1, 2}},
      {"CR alone", "1\r2\r", '.', {1, 2}},
      {"byte order mark", "\xEF\xBB\xBFvalue\n3\n", '.', {3}},
      {"empty cells only: not yet the header", ",,\nheight,\n1\n", '.', {1}},
      {"header of several titles", "name,height\n4\n", '.', {4}},
      {"UTF-16 little endian", Utf16(u"h\u00f6he\r\n1.5\r\n2\r\n", true), '.', {1.5, 2}},
      {"UTF-16 big endian, decimal comma", Utf16(u"\U0001D465;\n1,5;\n-2;\n", false), ',', {1.5, -2}},
  };
  for (const Case& c : cases) {
    const TPopulationRead read = ReadPopulationText(c.text, c.separator);
    EXPECT_TRUE(read.Ok()) << c.what << ": " << read.Problem;
    // Compares doubles exactly: the reader must round a decimal such as 2.25 or 0.25 to the same
    // double as the compiler does.
    EXPECT_EQ(read.Values, c.values) << c.what;
  }
}

TEST(PopulationTextTest, AProblemNamesTheLineAndLeavesNoValues) {
  const std::string a20 = "abcdefghijklmnopqrst";
  const std::string umlaut = "\xC3\x84";  // two bytes, one character
  // 25 characters are 50 bytes, and the expected quote keeps 20 characters, 40 bytes: the limit
  // counts characters, so a cut never falls inside one.
  std::string umlauts25, umlauts20;
  for (int i = 0; i < 25; ++i) umlauts25 += umlaut;
  for (int i = 0; i < 20; ++i) umlauts20 += umlaut;
  struct Case {
    std::string text;
    char separator;
    std::string problem;
  };
  const Case cases[] = {
      {"", '.', NoNumbers},
      {" \n\r\n\t", '.', NoNumbers},
      {"height\n", '.', NoNumbers},
      {"x\n1\nabc\n", '.', "Line 3 is not a number: \"abc\"."},
      {"x\ny\n1\n", '.', "Line 2 is not a number: \"y\"."},
      {"1\n\"\"abc\"\"\n", '.', "Line 2 is not a number: \"\"abc\"\"."},
      {"1\r\n\r\n\r\n2\r\nx", '.', "Line 5 is not a number: \"x\"."},
      {"1\r\rx\r", '.', "Line 3 is not a number: \"x\"."},
      {"1\n" + a20 + "uvwxyz\n", '.', "Line 2 is not a number: \"" + a20 + "\xE2\x80\xA6\"."},
      {"1\n" + a20 + "\n", '.', "Line 2 is not a number: \"" + a20 + "\"."},
      {"1\n" + umlauts25 + "\n", '.', "Line 2 is not a number: \"" + umlauts20 + "\xE2\x80\xA6\"."},
      {"1\n1e400\n", '.', "Line 2 is not a number: \"1e400\"."},
      {"1\nnan\n", '.', "Line 2 is not a number: \"nan\"."},
      {"1\n\"1,5\"\n", '.', "Line 2 is not a number: \"1,5\"."},  // quoted: one cell
      {"1\n2,3\n", '.', "Line 2" + TwoValues},
      {"1,5\n", '.', "Line 1" + TwoColumns},
      {"1;2\n", ',', "Line 1" + TwoColumns},
      {"x\n1\t2\n", ',', "Line 2" + XAndColumn2},
      {"x\n1\tabc\n", '.', "Line 2" + XAndColumn2},
      {"x\n1\n2\t3\n", '.', "Line 3" + TwoValues},  // a table starts at its first line of numbers
      // Outside text is quoted escaped, never raw; UTF-16 reads as its characters.
      {"1\n\x1b[2J\x07\n", '.', "Line 2 is not a number: \"\\x1b[2J\\x07\"."},
      {"1\n\xC2\x9B" "1\xFF\n", '.', "Line 2 is not a number: \"\\xc2\\x9b1\\xff\"."},
      {Utf16(u"x\n1\nabc\n", true), '.', "Line 3 is not a number: \"abc\"."},
      {Utf16(u"1\n\xD800x\n", false), '.', "Line 2 is not a number: \"\xEF\xBF\xBDx\"."},
      {Utf16(u"1\n", true) + "\x32", '.', "Line 2 is not a number: \"\xEF\xBF\xBD\"."},
      {std::string("1\0\n\0" "2\0\n\0", 8), '.', Utf16WithoutMark},
      {std::string("1\n2\0\n", 5), '.', Utf16WithoutMark},
  };
  for (const Case& c : cases) {
    const TPopulationRead read = ReadPopulationText(c.text, c.separator);
    EXPECT_EQ(read.Problem, c.problem) << c.text;
    // Values read before the bad line must go too: "1\nabc\n" had already given 1.
    EXPECT_TRUE(read.Values.empty()) << c.text;
  }
}

TEST(PopulationTextTest, ReadsTheChosenColumnOfATable) {
  struct Case {
    const char* what;
    std::string text;
    char separator;
    std::string column;
    std::vector<double> values;
    // Counted from 1; 0 when the caller chose no column.
    size_t number;  // the column read
  };
  // Where ';' splits the cells, a comma is a decimal comma even with '.' as separator: "1,6;55,5"
  // gives 55.5 for "weight". A choice is matched against the titles first: for "x,1" the choice
  // "1" is the second column, giving 6 and 8 rather than 5 and 7. Cells of other columns need not
  // be numbers, as "Ann" shows.
  const Case cases[] = {
      {"';' cells with decimal commas on a '.' locale", "height;weight\n1,72;80\n1,6;55,5\n", '.', "weight",
       {80, 55.5}, 2},
      {"the same on a ',' locale", "height;weight\n1,72;80\n1,6;55,5\n", ',', "height", {1.72, 1.6}, 1},
      {"'.' still read beside ';'", "height;weight\n1.72;80\n", '.', "1", {1.72}, 1},
      {"one column of decimal commas and ';'", "h\xC3\xB6he;\n1,5;\n", '.', "", {1.5}, 0},
      {"by name, ',' cells", "name,height\nAnn,1.72\nBo,1.80\n", '.', "height", {1.72, 1.80}, 2},
      {"by number", "name,height\nAnn,1.72\n", '.', "2", {1.72}, 2},
      {"a number with leading zeros", "a\tb\tc\n1\t2\t3\n", '.', "03", {3}, 3},
      {"a name in another letter case", "Name,Height\nAnn,2\n", '.', "HEIGHT", {2}, 2},
      {"a name that is a number wins over the count", "x,1\n5,6\n7,8\n", '.', "1", {6, 8}, 2},
      {"quoted header, a quoted comma in a cell", "\"name\",\"height, m\"\n\"Smith, Ann\",1.5\n", '.', "height, m",
       {1.5}, 2},
      {"no header, by number", "1;2;3\n4;5;6\n", '.', "3", {3, 6}, 3},
      {"an empty cell of the column skips its line", "a;b\n1;\n;2\n3;4\n", '.', "b", {2, 4}, 2},
      {"an empty column between", "a,,c\n1,,3\n", '.', "3", {3}, 3},
      {"a chosen column of a one-column file", "height\n1\n2\n", '.', "height", {1, 2}, 1},
      {"a header of several titles, one value a line", "name,height\n4\n", '.', "", {4}, 0},
      {"UTF-16 table", Utf16(u"a\tb\r\n1,5\t2,5\r\n", true), ',', "b", {2.5}, 2},
  };
  for (const Case& c : cases) {
    const TPopulationRead read = ReadPopulationText(c.text, c.separator, c.column);
    EXPECT_TRUE(read.Ok()) << c.what << ": " << read.Problem;
    EXPECT_EQ(read.Values, c.values) << c.what;
    EXPECT_EQ(read.Column, c.number) << c.what;
  }
}

TEST(PopulationTextTest, ATableWithoutItsColumnSaysWhichItHas) {
  struct Case {
    std::string text;
    std::string column;
    std::string problem;
    std::vector<std::string> columns;
    // True where no column was chosen and the table has several, so the caller must ask; a choice
    // that fails leaves it false.
    bool needed;
  };
  const std::vector<std::string> heightWeight = {"height", "weight"};
  // The 20-digit choice is beyond 64 bits, yet the problem repeats it digit for digit, so it must
  // not wrap round to a valid column. An untitled column appears as an empty string in the list,
  // which keeps positions equal to column numbers.
  const Case cases[] = {
      {"height;weight\n1,72;80\n", "",
       "Line 2 holds more than one value: the data is a table of 2 columns (\"height\", \"weight\"); choose the one to read.",
       heightWeight, true},
      {"\"a\";;\"c\"\n1;2;3\n", "",
       "Line 2 holds more than one value: the data is a table of 3 columns (\"a\", column 2, \"c\"); choose the one "
       "to read.",
       {"a", "", "c"}, true},
      {"1,2\n", "", "Line 1" + TwoColumns, {"", ""}, true},
      {"height;weight\n1,72;80\n", "weihgt",
       "No column is named \"weihgt\": the columns are \"height\", \"weight\".", heightWeight, false},
      {"height;weight\n1,72;80\n", "3", "There is no column 3: the data holds 2 columns, numbered from 1.",
       heightWeight, false},
      {"height;weight\n1,72;80\n", "0", "There is no column 0: the data holds 2 columns, numbered from 1.",
       heightWeight, false},
      {"height;weight\n1,72;80\n", "99999999999999999999",
       "There is no column 99999999999999999999: the data holds 2 columns, numbered from 1.", heightWeight, false},
      {"1;2\n", "weight", "The data has no header line naming its columns: choose one by its number, 1 to 2.",
       {"", ""}, false},
      {"1\n", "2", "There is no column 2: the data holds 1 column, numbered from 1.", {""}, false},
      {"name,height\nAnn,1.72\nBo,tall\n", "height", "Line 3 is not a number in column 2 (\"height\"): \"tall\".",
       {}, false},
      {"a;b\n1;\n2;\n", "b", "The data holds no numbers in column 2 (\"b\").", {}, false},
      {"a;b\n1;2\n", "\x1b]", "No column is named \"\\x1b]\": the columns are \"a\", \"b\".", {"a", "b"}, false},
  };
  for (const Case& c : cases) {
    const TPopulationRead read = ReadPopulationText(c.text, '.', c.column);
    EXPECT_EQ(read.Problem, c.problem) << c.text;
    EXPECT_TRUE(read.Values.empty()) << c.text;
    EXPECT_EQ(read.ColumnNeeded, c.needed) << c.text;
    // An empty list in a case means the columns are not checked, not that none are expected.
    if (!c.columns.empty()) {
      EXPECT_EQ(read.Columns, c.columns) << c.text;
    }
  }
  // The number counts from 1, so 1 picks the title at index 0; an empty title leaves the number
  // alone.
  EXPECT_EQ(ColumnText({"a", ""}, 1), "column 1 (\"a\")");
  EXPECT_EQ(ColumnText({"a", ""}, 2), "column 2");
}

TEST(PopulationTextTest, HoldsAtMostMaxPopulationValues) {
  std::string text = "value\n";
  for (size_t i = 0; i < MaxPopulation; ++i) text += std::to_string(i % 1000) + "\n";
  const TPopulationRead full = ReadPopulationText(text, '.');
  ASSERT_TRUE(full.Ok()) << full.Problem;
  // Stops the test here on a wrong size, since the next checks index into the values.
  ASSERT_EQ(full.Values.size(), MaxPopulation);
  EXPECT_EQ(full.Values[1], 1);
  EXPECT_EQ(full.Values.back(), double((MaxPopulation - 1) % 1000));

  text += "\n5\n6\n";
  const TPopulationRead over = ReadPopulationText(text, '.');
  EXPECT_EQ(over.Problem, "The data holds more than 1000000 values (line 1000003): a population may have at most 1000000.");
  EXPECT_TRUE(over.Values.empty());
}

TEST(PopulationTextFileTest, ReadsTheFileAtAUtf8Path) {
  const TTempDir dir;
  const std::string good = WriteFile(dir, u8"Gr\u00f6\u00dfe \u00e9l\u00e8ves.csv", "\xEF\xBB\xBFheight\r\n1,5\r\n2\r\n");
  const TPopulationRead read = ReadPopulationFile(good, ',');
  EXPECT_TRUE(read.Ok()) << read.Problem;
  EXPECT_EQ(read.Values, (std::vector<double>{1.5, 2}));

  const std::string bad = WriteFile(dir, u8"bad.csv", "1\nabc\n");
  // The file reader puts the path in front of the text reader's own problem, line number included.
  EXPECT_EQ(ReadPopulationFile(bad, '.').Problem, "Could not open \"" + bad + "\": Line 2 is not a number: \"abc\".");
}

TEST(PopulationTextFileTest, AFileThatCannotBeReadGivesTheSystemsReason) {
  const TTempDir dir;
  const std::string nowhere = dir / "none.csv";
  const TPopulationRead missing = ReadPopulationFile(nowhere, '.');
  EXPECT_EQ(missing.Problem, "Could not open \"" + nowhere + "\": No such file or directory");
  EXPECT_TRUE(missing.Values.empty());
  // The name is escaped: the problem stays one line (Windows refuses such a name, others find no file).
  const std::string lineEnd = ReadPopulationFile(dir / "a\nb.csv", '.').Problem;
  // A search from position 0 that must return 0 tests the beginning only, because the system's
  // reason after it differs between platforms. The expected path is joined from two parts so that
  // the line feed appears as the four characters \x0a.
  EXPECT_EQ(lineEnd.rfind("Could not open \"" + (dir / "a") + "\\x0ab.csv\": ", 0), 0u) << lineEnd;
  EXPECT_EQ(lineEnd.find('\n'), std::string::npos) << lineEnd;
#ifndef _WIN32
  EXPECT_EQ(ReadPopulationFile(dir.path.string(), '.').Problem,
            "Could not open \"" + dir.path.string() + "\": Is a directory");
#endif

  // Too large: refused unread, and a file without a size once it passes the limit.
  const std::string huge = WriteFile(dir, u8"huge.csv", "1\n");
  // Grows the two-byte file to 16 times the limit without writing the data out from the test.
  std::filesystem::resize_file(dir.path / "huge.csv", std::uintmax_t{MaxPopulationBytes} * 16);
  const std::string tooLarge = "The file is larger than 64 MiB, more than a population may hold.";
  EXPECT_EQ(ReadPopulationFile(huge, '.').Problem, "Could not open \"" + huge + "\": " + tooLarge);
#ifndef _WIN32
  // This device reports no useful size and never ends, so the limit must also be checked while
  // reading; otherwise the call would not return.
  EXPECT_EQ(ReadPopulationFile("/dev/zero", '.').Problem, "Could not open \"/dev/zero\": " + tooLarge);
#endif
}
