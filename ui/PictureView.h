#pragma once

#include <QImage>

#include <memory>
#include <string>

#include "lesson/TLesson.h"
#include "picture/TRunPicture.h"
#include "sim/TBackgroundJob.h"
#include "ui/widgets/TImage.h"

class QTimer;

class TRun;

// The picture of a run: the three histograms and what the View menu lays over
// them, in an off-screen bitmap that the widget only copies to the screen.
// Without a run (or before its first iteration) it shows the grey first-run
// hint. It lays the run out in its own size each time it draws (TRunGeometry)
// and redraws on resize, zoom, option change and on request; the run itself
// is only read. Drawing failures are returned, never thrown. Theory's curve
// values are worked out in the background (TBackgroundJob: on a thread, or
// in slices from the event loop): until they are ready the picture shows no
// curve over the statistic's bars, then it is drawn again with it.
class TPictureView : public TImage {
  Q_OBJECT

 public:
  explicit TPictureView(QWidget* parent = nullptr);

  // Shows `run` (borrowed; null: `hint`) from the next Redraw on. The run
  // must stay alive while shown.
  void SetRun(const TRun* run, const char* hint = FirstRunHint);

  // Where the shown run's histograms lie at the view's size. Requires a run.
  TRunGeometry Geometry() const;
  // Clears the picture and draws what is shown; returns the error text of a
  // failed drawing, or empty. Nothing to do before the view has a size.
  std::string Redraw();
  // Draws the run's new iteration over the picture of the last one, which
  // covers every pixel that can change while layout and options stay.
  std::string RedrawStep();

  // True while theory's curve values for the picture shown are being worked out.
  bool CurvePending() const { return curveJob_.Active(); }
  // Waits for them and, if there were any, draws the picture again with the
  // curve; returns a failed drawing's text, or empty.
  std::string FinishCurve();

  // What is drawn over the histograms (Scale and ShownWidth are the view's).
  void SetOptions(const TPictureOptions& options);

  // The picture to save or copy: what the view shows (without the on-screen
  // caption) with a band under it naming the run (RunCaption), at the
  // screen's device pixel ratio and a physical resolution to match. Without
  // a run shown, the picture alone. Never throws.
  QImage ExportPicture() const;

  // Zoom in percent: one of LessonZoomSteps; the picture's text and lines
  // are drawn at it times WindowGrowth of the view's size.
  int ZoomPercent() const { return LessonZoomSteps[zoomStep_]; }
  bool CanZoomIn() const;
  bool CanZoomOut() const { return zoomStep_ > 0; }
  // One step up, one step down, or back to 100 %; each redraws.
  void ZoomIn();
  void ZoomOut();
  void ActualSize();

  // The text the picture shows before the first good Reset, and while a
  // Reset works out theory's law before its run.
  static const char* const FirstRunHint;
  static const char* const WorkingHint;

  // The picture at the start window's size, and the most its text and lines
  // grow with a larger window.
  static constexpr int StartWidth = 663;
  static constexpr int StartHeight = 426;
  static constexpr double MaxWindowGrowth = 2.0;
  // What a view of width x height multiplies the zoom with: its size over
  // the start size (the smaller ratio), in quarter steps from 1 up to
  // MaxWindowGrowth, so that a larger window gives larger text.
  static double WindowGrowth(int width, int height);

 signals:
  // A redraw the view started by itself (resize, another screen) failed.
  void DrawFailed(const std::string& message);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Sizes the bitmap to the widget and redraws.
  void Rebuild();
  void ClearImage();
  void DrawHint();
  // Draws the run, or the hint without one; returns a failure's text.
  std::string Draw();
  void UpdateDescription();
  // Starts working out what the curve needs, unless that is under way.
  void StartCurve(TCurveWork work);
  // Polls the curve's work: once it has ended, draws the picture again.
  void PollCurve();

  const TRun* run_ = nullptr;
  const char* hint_ = FirstRunHint;
  TPictureOptions options_;
  int zoomStep_ = 0;
  // The curve's values in the background: what they are for, the job and
  // the clock that polls it.
  TCurveWork curveWork_;
  // The last curve whose values failed to be worked out: not tried again
  // until the theory or its edges change, so that it does not start anew at
  // every redraw.
  TCurveWork failedCurve_;
  TBackgroundJob curveJob_;
  QTimer* curveTimer_ = nullptr;
};
