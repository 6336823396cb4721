#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <Qt>

class QWidget;
class TPictureView;
struct TMainActions;

// Wires the View menu's entries for the picture: Statistics, Theory Curve,
// Population Curve and Caption show what they tick; Zoom In, Zoom Out and
// Actual Size step the zoom, each on only while the view can take its step;
// Full Screen (F11) shows the window on the whole screen with the picture
// alone in it, and F11 again brings back the window as it was.
class TViewMenu : public QObject {
  Q_OBJECT

 public:
  // `actions` holds the entries (BuildMainMenus); `view` is the picture.
  TViewMenu(const TMainActions& actions, TPictureView* view, QObject* parent);

  // Draws what the option entries tick now (after they were set from outside).
  void ShowOptions();
  // Zooms step by step to `percent` (one of LessonZoomSteps), or as near as
  // the view goes.
  void ZoomTo(int percent);
  // The parts of the window Full Screen hides, so that the picture fills it
  // (the settings, the run bar, the menu bar). The zoom and Full Screen keys
  // keep working without the menu bar.
  void SetPresentationHides(const QList<QWidget*>& parts);
  // Shows the window on the whole screen with only the picture, or as it was.
  void SetFullScreen(bool on);

 private:
  // Turns the zoom entries on or off as the view can take their steps.
  void ShowZoom();

  const TMainActions& actions_;
  TPictureView* view_ = nullptr;
  QList<QPointer<QWidget>> hides_;
  QList<QPointer<QWidget>> hidden_;  // those Full Screen hid, shown again after it
  Qt::WindowStates before_ = Qt::WindowNoState;
  QRect placeBefore_;
  bool presenting_ = false;   // Full Screen is on
  bool wasFullScreen_ = false;  // the window was full screen before it (the page's is), and stays so
};
