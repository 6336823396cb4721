#pragma once

#include <QObject>

class TPictureView;
struct TMainActions;

// Wires the View menu's entries for the picture: Statistics, Theory Curve,
// Population Curve and Caption show what they tick; Zoom In, Zoom Out and
// Actual Size step the zoom, each on only while the view can take its step.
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

 private:
  // Turns the zoom entries on or off as the view can take their steps.
  void ShowZoom();

  const TMainActions& actions_;
  TPictureView* view_ = nullptr;
};
