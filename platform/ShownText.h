#pragma once

#include <string>
#include <string_view>

// Text from outside the program (a file's name, a value read from a lesson or
// a population, an argument) as a message repeats it: every control character
// (C0, DEL, C1) and every byte that is not part of valid UTF-8 is written as
// \xNN, one escape per byte, in lower-case hex ("\x1b", "\x0a", "\xc2\x9b"
// for U+009B). Everything else, backslashes too, is kept, so the result is
// one line that a terminal shows as it is, and escaping it again changes
// nothing.
std::string ShownText(std::string_view text);
