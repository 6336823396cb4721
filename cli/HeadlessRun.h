#pragma once

#include <iosfwd>

struct TCommandLine;

// Readies the process for an export; call before the application object
// exists. Qt then uses its offscreen platform (no display needed) at exactly
// line.PictureScale device pixels per logical pixel, whatever the user's
// screen settings, and keeps its own warnings off standard error.
void PrepareHeadless(const TCommandLine& line);

// Answers a command line that opens no window: Help (UsageText on `out`),
// Version, Fail (Problem on `err`) or Export. An export opens every output
// file (a temporary file beside it) before drawing the run, writes them all,
// and only then gives each its name; '-' is written to `out` after that.
// Without a seed the run starts from the clock. The picture is the window's
// view of the lesson's options and zoom at line.PictureWidth x PictureHeight
// and line.PictureScale, drawn without a window (RunPicturePng); it needs
// an application object. A population read from a --column of a table is
// named on `err` after the export (Population: heights.csv, column 2
// ("weight")). Returns 0, or BadInputStatus after one line on `err`, leaving
// no output file. Requires line.Action != Window.
int RunCommandLine(const TCommandLine& line, std::ostream& out, std::ostream& err);
