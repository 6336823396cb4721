#include "ui/PictureView.h"

#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "picture/Palette.h"
#include "picture/RunCaption.h"
#include "picture/TCanvas.h"
#include "picture/TRunDescription.h"
#include "prob/TStatisticTheory.h"
#include "sim/TRun.h"

const char* const TPictureView::FirstRunHint = QT_TR_NOOP("Choose a distribution and its parameters, then press Reset.");
const char* const TPictureView::WorkingHint = QT_TR_NOOP("Working out what theory says of the statistic\u2026");

namespace {

constexpr int HintFontPixels = 13;      // before zoom
constexpr int HintMargin = 10;          // logical pixels kept free left and right of the hint
constexpr int SmallestHintPixels = 8;   // the hint shrinks no further on a narrow picture
constexpr TColor HintGrey = 0x808080;
// How often the curve's work is polled, and how long each poll works on it
// where there are no threads; the values a slice finds between cancel checks.
constexpr int CurvePollMs = 15;
constexpr std::chrono::milliseconds CurveSliceTime{35};
constexpr size_t CellsPerSlice = 4;

// Theory's Below at each of the work's edges, a few per slice; the
// probabilities are remembered by the theory once all are found.
struct TCurveProgress {
  TCurveWork Work;
  std::vector<double> Below;
  size_t Next = 0;
};

}  // namespace

TPictureView::TPictureView(QWidget* parent) : TImage(parent) {
  setAccessibleName(QStringLiteral("Histograms"));
  setAccessibleDescription(QString::fromLatin1(FirstRunHint));
  // Another screen or scale: a new bitmap at the new ratio, drawn again.
  connect(this, &TImage::RatioChanged, this, &TPictureView::Rebuild);
  options_.CurveLater = true;
  curveTimer_ = new QTimer(this);
  curveTimer_->setInterval(CurvePollMs);
  connect(curveTimer_, &QTimer::timeout, this, &TPictureView::PollCurve);
}

void TPictureView::SetRun(const TRun* run, const char* hint) {
  run_ = run;
  hint_ = hint;
}

TRunGeometry TPictureView::Geometry() const { return TRunGeometry(*run_, width(), height()); }

void TPictureView::SetOptions(const TPictureOptions& options) {
  const double scale = options_.Scale;
  options_ = options;
  options_.Scale = scale;
  options_.ShownWidth = 0;
  options_.CurveLater = true;
  Redraw();
}

QImage TPictureView::ExportPicture() const {
  QImage picture = ShownPicture();
  if (!run_ || !run_->Ready() || run_->CurrentIter() < 1) return picture;
  try {
    if (options_.Caption || CurvePending()) {
      // The band says it already: the picture drawn again without it.
      QImage redrawn(Picture().size(), QImage::Format_RGB32);
      redrawn.setDevicePixelRatio(Picture().devicePixelRatio());
      TCanvas canvas(&redrawn);
      canvas.Brush.Color = ColorWhite;
      canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
      TPictureOptions options = options_;
      options.Caption = false;
      options.CurveLater = false;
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
    const TRunPicture picture(*run_, Canvas(), Geometry());
    picture.DrawAll(options_);
    if (std::optional<TCurveWork> work = picture.PendingCurve(options_);
        work && !(work->Theory == failedCurve_.Theory && work->Edges == failedCurve_.Edges))
      StartCurve(std::move(*work));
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
  const std::string hint = tr(hint_).toStdString();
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
                           : tr(hint_);
  if (accessibleDescription() != text) setAccessibleDescription(text);
}

void TPictureView::StartCurve(TCurveWork work) {
  if (curveJob_.Active() && curveWork_.Theory == work.Theory && curveWork_.Edges == work.Edges) return;
  curveJob_.Cancel();
  curveWork_ = work;
  auto progress = std::make_shared<TCurveProgress>();
  progress->Below.resize(work.Edges.size());
  progress->Work = std::move(work);
  curveJob_.Start([progress](TBackgroundJob& job) {
    TCurveProgress& p = *progress;
    const std::vector<double>& edges = p.Work.Edges;
    for (size_t i = 0; i < CellsPerSlice && p.Next < edges.size(); ++i, ++p.Next)
      p.Below[p.Next] = p.Work.Theory->Below(edges[p.Next]);
    job.SetProgress(static_cast<int64_t>(p.Next), static_cast<int64_t>(edges.size()));
    if (p.Next < edges.size()) return false;
    p.Work.Theory->KeepBinProbabilities(edges, p.Below);
    return true;
  });
  curveTimer_->start();
}

void TPictureView::PollCurve() {
  curveJob_.Advance(CurveSliceTime);
  if (!curveJob_.Finished()) return;
  if (const std::string error = FinishCurve(); !error.empty()) emit DrawFailed(error);
}

std::string TPictureView::FinishCurve() {
  curveTimer_->stop();
  if (!curveJob_.Active()) return {};
  curveJob_.Join();
  if (curveJob_.Error()) failedCurve_ = curveWork_;
  curveWork_ = {};
  // Drawn again, the picture finds the values remembered; a failed work
  // leaves the curve out, and is not started again for the same values.
  return Redraw();
}
