#include "platform/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Control characters and broken UTF-8 become \xNN per byte; printable text,
// any script, stays as it is.
TEST(ShownTextTest, EscapesEveryControlAndBrokenByteAndKeepsTheRest) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"normal", "normal"},
      {"\xCE\xBC and \xE2\x80\xA6 and \xF0\x9F\x8E\xB2", "\xCE\xBC and \xE2\x80\xA6 and \xF0\x9F\x8E\xB2"},
      {"C:\\lessons\\a.samplora", "C:\\lessons\\a.samplora"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"line\nnext\r\ttab\x7f", "line\\x0anext\\x0d\\x09tab\\x7f"},
      {"\xC2\x9B" "31m \xC2\x85 \xC2\xA0", "\\xc2\\x9b31m \\xc2\\x85 \xC2\xA0"},  // C1 escaped, no-break space kept
      {"\xFF\xFE" "1", "\\xff\\xfe1"},
      {"\xC3", "\\xc3"},                           // cut short
      {"\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
    EXPECT_EQ(ShownText(ShownText(c.text)), c.shown) << c.shown;
  }
}

}  // namespace
