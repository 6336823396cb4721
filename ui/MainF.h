#pragma once

#include <QWidget>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "lesson/TLesson.h"
#include "sim/TSession.h"
#include "ui/MainMenus.h"
#include "ui/Preferences.h"

class QMenuBar;
class QMimeData;
class TExportMenu;
class THelpMenu;
class TLessonMenu;
class TNextRunMenu;
class TPictureView;
class TPlayer;
class TPopulation;
class TPopulationMenu;
class TProgressOverlay;
class TRunBar;
class TSettingsPanel;
class TShapeMenu;
class TViewMenu;
struct TSettingProblem;

// The program's working window. It wires the settings panel and the run bar
// to the session (sim/TSession.h) and the session's run to the picture view;
// it owns the menus (whose entries the menu units wire, but for Play and
// Exit), Play, the progress of background work and the message boxes. No
// handler lets an exception out into Qt's event loop.
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  // The window at its start size with the start values; the stream is seeded
  // from the clock. Not shown.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The session the window shows.
  const TSession& Session() const { return session_; }
  // Moves the window to where the user left it, fitted to the screens, or to
  // its first place on its screen when that was off every screen.
  void PlaceOnScreen();

  // Shows `lesson` as Set Seed + Reset with its settings would, at its sample
  // and with its view; its population, when it has one, becomes the window's,
  // with `source` (the lesson file's name, or where else it came from) in the
  // note. A failure is reported as a failed Reset is.
  void OpenLesson(const TLesson& lesson, const QString& source);
  // The column Open and Paste Population read of a table without asking (a
  // header's name or a number from 1); empty: they ask.
  void SetPopulationColumn(const QString& column);
  // The lesson of the run shown: its settings in force (not fields edited
  // since), the sample shown, the speed and the view. Nothing without a run.
  std::optional<TLesson> CurrentLesson() const;

  // True while Play steps through the samples.
  bool Playing() const;
  // The state the next Reset starts from, as Set Seed chooses it.
  void ChooseSeed(uint32_t seed);
  // The seed chosen for the next Reset, if any.
  const std::optional<uint32_t>& ChosenSeed() const;

 public slots:
  // Checks the fields and starts a new run at iteration 1; every failure is
  // reported in a message box, with the keyboard on the field at fault.
  void ResetClick();
  // Shows iteration k as the user chose it; a long step runs in the
  // background. A failure is reported and the last good iteration stays.
  void OnIterationChosen(int k);
  // Starts playing (from iteration 1 when the last one is shown) or pauses.
  void PlayPauseClick();
  // Waits for background work (the picture's curve too) and shows its
  // result, as the progress timer would when it ends.
  void FinishBackgroundWork();
  // Stops a long step or a save; a stopped save leaves no file.
  void CancelClick();
  // One step of Play: the sample `samples` on (fewer at the last), or the end of playing.
  void PlayTick(int samples = 1);

 protected:
  // Enter in a field (or anywhere but another button) is Reset; Esc cancels
  // background work.
  void keyPressEvent(QKeyEvent* event) override;
  // Asks before a close stops a save or a long step.
  void closeEvent(QCloseEvent* event) override;
  // Alt with a letter never types into a field, also when the control of
  // that letter is disabled.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A lesson file dropped on the window opens as File > Open Lesson would, a
  // .csv, .tsv or .txt file as File > Open Population would.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The tests, the fuzzer and the window benchmark work the window's parts as
  // a user would (tests/ui/MainFormParts.h); the program reaches none of them.
  friend struct TMainFormParts;

  // Connects the menu entries: those the window handles itself, and the units
  // that wire the others.
  void ConnectMenus();
  // Starts a run from checked settings and shows iteration 1, or, while
  // theory's law is worked out in the background, the progress row; false
  // (reported) on failure.
  bool StartRun(const TRunSettings& settings);
  // Shows the session's new run: picture, controls, legend; false (reported,
  // the run forgotten) when its picture fails.
  bool ShowNewRun();
  // Forgets a run that failed to start and says so as a failed Reset does.
  void FailRun();
  // Shows the run of a Reset that ended in the background, or its failure.
  void EndReset(const TSessionReport& report);
  // The lesson or population file a drop carries, or empty.
  static QString DroppedFile(const QMimeData* data);
  // Keeps a population just read, chooses From Data and starts its run.
  void OpenPopulation(std::shared_ptr<const TPopulation> population, const QString& source);
  // Shows the run shown as `shape` says; the message of a refusal, else empty.
  // Without a run the shape waits for the next Reset.
  std::string ApplyShape(const TRunShape& shape);
  // The words for a shape the run cannot take (what TRun::Reshape threw).
  static std::string ShapeErrorText(const std::exception_ptr& error);
  // Shows the run in the shape now in force: controls, legend and picture.
  void ShowReshaped();
  // Shows the remembered view options, zoom and Play speed.
  void ApplyPreferences();
  // Takes the view options, zoom, speed and place into prefs_ and stores them;
  // says in a box when they cannot be kept.
  void StorePreferences();
  void SetTabOrder();
  void FocusField(const TSettingProblem& problem);
  void ShowRunControls(bool ready);
  void ShowRunAtWanted();
  // Draws the iteration now shown over the picture of the last one.
  void RedrawStep();
  void StopPlay();
  void ShowProgress();
  void PollBackgroundWork();
  void ShowReport(const TSessionReport& report);

  TSession session_;
  TPreferences prefs_ = LoadPreferences();
  TSettingsPanel* settings_ = nullptr;
  TRunBar* bar_ = nullptr;
  TPictureView* view_ = nullptr;
  TProgressOverlay* progress_ = nullptr;
  QMenuBar* menus_ = nullptr;
  TMainActions actions_;
  TExportMenu* exports_ = nullptr;
  TViewMenu* viewMenu_ = nullptr;
  TNextRunMenu* nextRun_ = nullptr;
  TShapeMenu* shapes_ = nullptr;
  TLessonMenu* lessons_ = nullptr;
  TPopulationMenu* populations_ = nullptr;
  THelpMenu* help_ = nullptr;
  TPlayer* player_ = nullptr;
  bool closed_ = false;
  bool resumePlay_ = false;  // Play paused while the user holds the slider
  bool focusAfterReset_ = false;  // the slider takes the keys once the Reset's run is there
};

// The program's main window; null until the program start creates it.
extern TMainForm* MainForm;
