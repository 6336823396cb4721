/*
 * Renders a run to PNG bytes through a picture view that is never shown, going from size check to
 * options, zoom, drawing and encoding, and stopping at the first problem.
 */
#include "ui/HeadlessPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>

#include "lesson/TLesson.h"
#include "platform/TextConv.h"
#include "ui/PictureView.h"

// A lesson holds only what the window offers.

std::string DrawRunPng(TRun& run, const TLessonView& view, int width, int height, double scale, std::string& png) {
  TPictureView picture;
  picture.resize(width, height);
  if (picture.devicePixelRatioF() != scale)
    return "the picture cannot be drawn at " + FloatToStrShortest(scale, '.') + " device pixels per pixel here.";
  // A hidden widget gets no resize event until it is shown, so the bitmap is sized here.
  picture.SetBitmapSize(width, height);
  // Options and zoom first, while the view draws only its hint; the run is
  // drawn once.
  TPictureOptions options;
  options.Statistics = view.Statistics;
  options.NormalCurve = view.NormalCurve;
  options.PopulationCurve = view.PopulationCurve;
  picture.SetOptions(options);
  while (picture.ZoomPercent() < view.ZoomPercent && picture.CanZoomIn()) picture.ZoomIn();
  // `picture` is local, so its pointer to `run` ends with this call.
  picture.SetRun(&run);
  if (const std::string error = picture.Redraw(); !error.empty()) return error;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.ExportPicture().save(&buffer, "PNG")) return "the picture could not be written as PNG.";
  // Assigned last: an earlier return leaves the caller's `png` as it was.
  png.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return {};
}
