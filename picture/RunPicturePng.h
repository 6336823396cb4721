#pragma once

#include <string>

class QImage;
class TRun;
struct TPictureOptions;

// The picture of a run drawn without a window, for exports.

// `run` at the iteration it shows on a white image of width x height logical
// pixels at `ratio` (> 0) device pixels per logical pixel, laid out and drawn
// as the window's view of that size draws it with `options` (their Caption
// aside: the export's band says it), and under it the band naming the run
// (CaptionedPicture, RunCaption). Requires run.CurrentIter() >= 1 and an
// application object for the fonts. Throws what drawing throws.
QImage ExportedRunPicture(const TRun& run, const TPictureOptions& options, int width, int height, double ratio);

// ExportedRunPicture as a PNG file's bytes in `png`. Returns the problem, or
// empty; `png` is left alone on a problem. Never throws.
std::string RunPicturePng(const TRun& run, const TPictureOptions& options, int width, int height, double ratio,
                          std::string& png);
