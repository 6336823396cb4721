/*
 * Builds the one-line description of a run and attaches such a line to a picture as a white band
 * below it. The two functions are independent: the caption is plain text, and the picture function
 * accepts any string. Wrapping and band height are worked out in logical pixels, while the images
 * are allocated and joined in device pixels, so the device pixel ratio links the two halves.
 */
#include "picture/RunCaption.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "platform/TextConv.h"
#include "prob/TProbDistDef.h"
#include "sim/TRun.h"

namespace {

constexpr int BandMargin = 4;                // logical pixels around the caption in its band
constexpr double ScreenDotsPerInch = 96.0;   // what a ratio-1 picture means to other programs
constexpr double MetersPerInch = 0.0254;
const char* const EnDash = "\u2013";

}  // namespace

std::string RunCaption(const TRun& run) {
  const TProbDist& dist = run.Dist();
  std::string text = DistListTexts[dist.DistType];
  for (int slot : ParamSlots)
    if (UsesSlot(dist.ParamSet, slot)) text += std::string(", ") + ParamSymbol(slot) + " = " + FloatToStr(dist.Params[slot]);
  const int m = run.Observations(), k = run.CurrentIter();
  text += "; " + IntToStr(m) + (m == 1 ? " observation" : " observations") + " per sample; ";
  // One sample gives "sample 1 of 500"; twenty give "samples 1–20 of 500".
  text += k == 1 ? "sample 1" : "samples 1" + std::string(EnDash) + IntToStr(k);
  return text + " of " + IntToStr(run.Iterations()) + "; seed " + IntToStr(run.Seed());
}

QImage CaptionedPicture(const QImage& source, const std::string& caption) {
  // The row copy below relies on four bytes per pixel, so other formats are converted first.
  const QImage picture = source.convertToFormat(QImage::Format_RGB32);
  const double ratio = picture.devicePixelRatio() > 0.0 ? picture.devicePixelRatio() : 1.0;

  // The band on an image of its own, so that its text starts on whole
  // device pixels whatever the picture's height in logical pixels.
  QImage band(1, 1, QImage::Format_RGB32);
  // The canvas keeps a pointer to band, so the one-pixel image serves for measuring text and the
  // assignment below gives the same canvas its real surface.
  TCanvas canvas(&band);
  const int width = static_cast<int>(std::lround(picture.width() / ratio));
  const std::vector<std::string> lines = canvas.WrapText(caption, std::max(1, width - 2 * BandMargin));
  const int height = static_cast<int>(lines.size()) * canvas.TextHeight() + 2 * BandMargin;
  // The width is taken from the picture unrounded, so both images have equally long rows; only the
  // height is scaled, e.g. 21 logical rows at ratio 1.5 become 32.
  band = QImage(picture.width(), static_cast<int>(std::lround(height * ratio)), QImage::Format_RGB32);
  band.setDevicePixelRatio(ratio);
  band.fill(0xFF000000u | ColorWhite);
  canvas.Brush.Style = TBrushStyle::Clear;
  for (size_t i = 0; i < lines.size(); ++i)
    canvas.TextOut(BandMargin, BandMargin + static_cast<int>(i) * canvas.TextHeight(), lines[i]);

  QImage result(picture.width(), picture.height() + band.height(), QImage::Format_RGB32);
  // Copies raw device rows without scaling; `from` must be exactly as wide as result.
  const auto copyRows = [&result](const QImage& from, int firstRow) {
    for (int y = 0; y < from.height(); ++y)
      std::memcpy(result.scanLine(firstRow + y), from.constScanLine(y), size_t(from.width()) * sizeof(QRgb));
  };
  copyRows(picture, 0);
  copyRows(band, picture.height());
  result.setDevicePixelRatio(ratio);
  // Ratio 1 gives 96 / 0.0254, rounded to 3780 dots per metre; ratio 2 gives 7559.
  const int dotsPerMeter = static_cast<int>(std::lround(ScreenDotsPerInch * ratio / MetersPerInch));
  result.setDotsPerMeterX(dotsPerMeter);
  result.setDotsPerMeterY(dotsPerMeter);
  return result;
}
