#pragma once

#include <string>

class TRun;
struct TLessonView;

// Draws `run` at the iteration it shows into a picture view of width x height
// logical pixels, with the view's options and zoom, and puts the picture
// (as Save Picture writes it) in `png` as a PNG file's bytes. The view's
// device pixel ratio must be `scale` (the screen's, or QT_SCALE_FACTOR's on the
// offscreen platform); otherwise, or when drawing fails, returns the problem
// and leaves `png` alone. Returns empty on success. Requires an application
// object; a TPictureDrawer for cli/HeadlessRun.h.
std::string DrawRunPng(TRun& run, const TLessonView& view, int width, int height, double scale, std::string& png);
