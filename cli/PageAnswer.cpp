/*
 * Runs a windowless command line into string streams and gives back whichever text it wrote,
 * problems first.
 */
#include "cli/PageAnswer.h"

#include <sstream>

#include "cli/HeadlessRun.h"
#include "cli/TCommandLine.h"

std::string PageAnswerText(const TCommandLine& line) {
  std::ostringstream out, err;
  RunCommandLine(line, out, err);
  std::string text = err.str().empty() ? out.str() : err.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
