#pragma once

#include <QObject>

#include <functional>

class QImage;
class TSession;
struct TMainActions;

// Wires the entries that take the run shown out of the window: File > Save
// Data... and Save Picture..., Edit > Copy Data, Copy Picture and Copy Summary. A file that
// cannot be written, or a picture the browser will not copy, is reported in a
// message box; nothing else changes then.
class TExportMenu : public QObject {
  Q_OBJECT

 public:
  // `actions` holds the entries (BuildMainMenus); `session` holds the run;
  // `picture` gives the picture as exported; `saving` is told when a save
  // goes on in the background (its end comes with the session's report).
  TExportMenu(const TMainActions& actions, TSession& session, std::function<QImage()> picture,
              std::function<void()> saving, QObject* parent);

  // Turns the entries on while a run is shown and off without one; Copy
  // Picture stays off once the browser has refused it.
  void ShowRun(bool shown);

 public slots:
  // Puts the data text of the samples up to the one shown on the clipboard
  // (the means alone when the observations would make it too large).
  void CopyData();
  // Asks where to save the data up to the sample shown and writes it all or
  // nothing; a large save goes on in the background.
  void SaveData();
  // Puts the picture on the clipboard.
  void CopyPicture();
  // Puts the numbers behind the picture on the clipboard: its statistics
  // and each histogram's bins against theory (TRunSummary::Text).
  void CopySummary();
  // Asks where to save the picture and writes it as PNG, all or nothing.
  void SavePicture();

 private:
  // The browser will not copy pictures: the entry says so, and stays off.
  void RefuseCopyPicture();

  const TMainActions& actions_;
  TSession& session_;
  std::function<QImage()> picture_;
  std::function<void()> saving_;
  bool copyPictureRefused_ = false;
};
