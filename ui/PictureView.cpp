#include "ui/PictureView.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <exception>

#include "picture/Palette.h"
#include "picture/RunCaption.h"
#include "picture/TCanvas.h"
#include "picture/TRunDescription.h"
#include "sim/TRun.h"

const char* const TPictureView::FirstRunHint = "Choose a distribution and its parameters, then press Reset.";

namespace {

constexpr int HintFontPixels = 13;      // before zoom
constexpr int HintMargin = 10;          // logical pixels kept free left and right of the hint
constexpr int SmallestHintPixels = 8;   // the hint shrinks no further on a narrow picture
constexpr TColor HintGrey = 0x808080;

}  // namespace

TPictureView::TPictureView(QWidget* parent) : TImage(parent) {
  setAccessibleName(QStringLiteral("Histograms"));
  setAccessibleDescription(QString::fromLatin1(FirstRunHint));
  // Another screen or scale: a new bitmap at the new ratio, drawn again.
  connect(this, &TImage::RatioChanged, this, &TPictureView::Rebuild);
}

void TPictureView::SetRun(const TRun* run) { run_ = run; }

TRunGeometry TPictureView::Geometry() const { return TRunGeometry(*run_, width(), height()); }

void TPictureView::SetOptions(const TPictureOptions& options) {
  const double scale = options_.Scale;
  options_ = options;
  options_.Scale = scale;
  options_.ShownWidth = 0;
  Redraw();
}

QImage TPictureView::ExportPicture() const {
  QImage picture = ShownPicture();
  if (!run_ || !run_->Ready() || run_->CurrentIter() < 1) return picture;
  try {
    if (options_.Caption) {
      // The band says it already: the picture drawn again without it.
      QImage redrawn(Picture().size(), QImage::Format_RGB32);
      redrawn.setDevicePixelRatio(Picture().devicePixelRatio());
      TCanvas canvas(&redrawn);
      canvas.Brush.Color = ColorWhite;
      canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
      TPictureOptions options = options_;
      options.Caption = false;
      TRunPicture(*run_, canvas, Geometry()).DrawAll(options);
      picture = redrawn.copy(0, 0, picture.width(), picture.height());
    }
    return CaptionedPicture(picture, RunCaption(*run_));
  } catch (...) {
    return picture;
  }
}

bool TPictureView::CanZoomIn() const { return zoomStep_ + 1 < static_cast<int>(std::size(LessonZoomSteps)); }

void TPictureView::ZoomIn() {
  if (CanZoomIn()) ++zoomStep_;
  Redraw();
}

void TPictureView::ZoomOut() {
  if (CanZoomOut()) --zoomStep_;
  Redraw();
}

void TPictureView::ActualSize() {
  zoomStep_ = 0;
  Redraw();
}

void TPictureView::resizeEvent(QResizeEvent* event) {
  TImage::resizeEvent(event);
  Rebuild();
}

void TPictureView::Rebuild() {
  SetBitmapSize(width(), height());
  if (const std::string error = Redraw(); !error.empty()) emit DrawFailed(error);
}

double TPictureView::WindowGrowth(int width, int height) {
  const double room = std::min(double(width) / StartWidth, double(height) / StartHeight);
  // In quarter steps, so that a window a few pixels larger than at the start
  // draws the start picture pixel for pixel.
  return std::clamp(std::floor(room * 4.0) / 4.0, 1.0, MaxWindowGrowth);
}

std::string TPictureView::Redraw() {
  options_.Scale = ZoomPercent() / 100.0 * WindowGrowth(width(), height());
  // Before the view's first resize there is no bitmap to paint on (Qt warns
  // for each painter on it); that resize draws.
  if (Picture().isNull()) return {};
  ClearImage();
  return Draw();
}

std::string TPictureView::RedrawStep() { return Picture().isNull() ? std::string() : Draw(); }

std::string TPictureView::Draw() {
  if (!run_ || !run_->Ready() || run_->CurrentIter() < 1) {
    DrawHint();
    return {};
  }
  try {
    TRunPicture(*run_, Canvas(), Geometry()).DrawAll(options_);
    UpdateDescription();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error.";
  }
  return {};
}

void TPictureView::ClearImage() {
  TCanvas& canvas = Canvas();
  canvas.Brush.Color = ColorWhite;
  canvas.FillRect({0, 0, Picture().width(), Picture().height()});
  canvas.Refresh();
}

void TPictureView::DrawHint() {
  TCanvas& canvas = Canvas();
  const TCanvasStateSaver saved(canvas);
  const std::string hint = FirstRunHint;
  const int room = width() - 2 * HintMargin;
  int pixels = static_cast<int>(std::lround(HintFontPixels * options_.Scale));
  canvas.Font.setPixelSize(pixels);
  while (canvas.TextWidth(hint) > room && pixels > SmallestHintPixels) canvas.Font.setPixelSize(--pixels);
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.FontColor = HintGrey;
  canvas.TextOut((width() - canvas.TextWidth(hint)) / 2, (height() - canvas.TextHeight()) / 2, hint);
  canvas.Refresh();
  UpdateDescription();
}

void TPictureView::UpdateDescription() {
  const QString text = run_ && run_->Ready() && run_->CurrentIter() >= 1
                           ? QString::fromStdString(TRunDescription(*run_).Text())
                           : QString::fromLatin1(FirstRunHint);
  if (accessibleDescription() != text) setAccessibleDescription(text);
}
