/*
 * Draws a run into an off-screen image, puts the caption band under it and encodes the result as
 * PNG in memory. RunPicturePng wraps ExportedRunPicture and turns a failed save or an exception
 * from drawing into a text.
 */
#include "picture/RunPicturePng.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <exception>

#include "picture/Palette.h"
#include "picture/RunCaption.h"
#include "picture/TCanvas.h"
#include "picture/TRunGeometry.h"
#include "picture/TRunPicture.h"

QImage ExportedRunPicture(const TRun& run, const TPictureOptions& options, int width, int height, double ratio) {
  QImage picture(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
                 QImage::Format_RGB32);
  // Must precede the drawing, as TCanvas takes its ratio from the image: at 1.25, a width of 800
  // gives 1000 device pixels, while the geometry still works with 800.
  picture.setDevicePixelRatio(ratio);
  picture.fill(0xFF000000u | ColorWhite);
  TCanvas canvas(&picture);
  TPictureOptions drawn = options;
  drawn.Caption = false;
  drawn.ShownWidth = 0;
  TRunPicture(run, canvas, TRunGeometry(run, width, height)).DrawAll(drawn);
  return CaptionedPicture(picture, RunCaption(run));
}

std::string RunPicturePng(const TRun& run, const TPictureOptions& options, int width, int height, double ratio,
                          std::string& png) {
  QByteArray bytes;
  try {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ExportedRunPicture(run, options, width, height, ratio).save(&buffer, "PNG"))
      return "the picture could not be written as PNG.";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error.";
  }
  // Reached only after a successful save, so the failures above leave the caller's bytes as they
  // were.
  png.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return {};
}
