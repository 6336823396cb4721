#pragma once

#include <string>

class QImage;
class TRun;

// What a saved or copied picture of a run says about itself.

// The symbol the settings show for parameter slot k (1 .. 9): "a", "b", "μ",

// One line naming what the picture of `run` shows: the distribution's list
// text with each parameter's symbol and value, the observations per sample,
// the samples counted so far of the run's total and the seed, numbers with
// the user's decimal separator, e.g. "Exponential (lambda), λ = 1;
// 30 observations per sample; samples 1–500 of 500; seed 12345".
// Requires run.CurrentIter() >= 1.
std::string RunCaption(const TRun& run);

// `picture` (Format_RGB32, any device pixel ratio) with a white band under it
// holding `caption` in black at the picture's 100 % text size, broken into
// lines to fit the width. The result has the picture's ratio, and a physical
// resolution of 96 dpi times that ratio, so that it pastes at its size in
// logical pixels.
QImage CaptionedPicture(const QImage& picture, const std::string& caption);
