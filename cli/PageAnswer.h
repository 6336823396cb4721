#pragma once

#include <string>

struct TCommandLine;

// What the command line would print for `line` (help, version, a problem) as
// the text of a box, without its last line ends: the page has no terminal.
// Requires line.Action != Window and != Export.
std::string PageAnswerText(const TCommandLine& line);
