#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class TRun;
struct TCommandLine;
struct TLessonView;

// Draws `run` at the iteration it shows as the window's picture shows it:
// width x height logical pixels at `scale` device pixels per logical pixel,
// with the view's options and zoom; puts the PNG file's bytes in `png`.
// Returns the problem in the window's words, or empty.
using TPictureDrawer = std::function<std::string(TRun& run, const TLessonView& view, int width, int height,
                                                 double scale, std::string& png)>;

// Readies the process for an export; call before the application object
// exists. Qt then uses its offscreen platform (no display needed) at exactly
// line.PictureScale device pixels per logical pixel, whatever the user's
// screen settings, and keeps its own warnings off standard error.
void PrepareHeadless(const TCommandLine& line);

// Answers a command line that opens no window: Help (UsageText on `out`),
// Version, Fail (Problem on `err`) or Export. An export opens every output
// file (a temporary file beside it) before drawing the run, writes them all,
// and only then gives each its name; '-' is written to `out` after that.
// Without a seed the run starts from the clock. Returns 0, or BadInputStatus
// after one line on `err`, leaving no output file. `draw` may be empty when
// no picture is asked for. Requires line.Action != Window.
int RunCommandLine(const TCommandLine& line, const TPictureDrawer& draw, std::ostream& out, std::ostream& err);
