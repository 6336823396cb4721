#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <memory>
#include <string>

#include "picture/TRunPicture.h"
#include "prob/TProbDistDef.h"
#include "sim/TBackgroundJob.h"
#include "sim/TRun.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class THowToForm;
class TImage;
class QProgressBar;
class TWholeNumberForm;
class TPanel;
class TShape;
class TTrackBar;

// The program's working window: the settings, Reset, the iteration slider, the
// legend and the picture of the individual, cumulative and x-mean histograms.
// It owns the distribution the fields describe and the run (sim/TRun.h), and
// wires the components' events to them. No handler lets an exception out
// into Qt's event loop.
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  // Builds the components at their start values and runs FormCreate; the
  // window is not shown.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Checks the chosen kind's parameters, then the run settings; the first
  // failure is reported in a "Parameter Error" box, any other error in the
  // general "Error" box, and false is returned. On success rewrites n,
  // "# Observations", "# Bins" and "# x-Mean Bins" as whole numbers.
  bool ValidateSettings();

  // True when x cut toward zero equals x; throws EArithError outside the
  // 64-bit integer range.
  static bool IsWholeNumber(double x);

  // Places the run's three histograms in proportion to MainImage's size;
  // does nothing once the window has closed.
  void LayoutHistograms();

  // The general message of a failed validation or Reset.
  static const std::string ResetErrorText;
  // The text the picture shows before the first good Reset.
  static const char* const FirstRunHint;
  // Zoom steps of View > Zoom In and Zoom Out, in percent.
  static constexpr int ZoomSteps[] = {100, 125, 150, 200, 300};
  // The picture's zoom in percent (one of ZoomSteps).
  int ZoomPercent() const;

 public slots:
  // Starts a new run from the fields and shows iteration 1; every failure is
  // reported in a message box.
  void ResetClick();
  // Moves the run to the slider's position: draws missing rows, counts values
  // in or out and redraws. Throws on failure (the slider's own connection
  // reports it); does nothing but set the label while no run is ready.
  void IterTrackBarChange();
  // Switches Dist to the listed kind and enables that kind's parameter fields.
  void DistribChange();
  // Shows the About dialog without blocking this window.
  void About1Click();
  // Closes the window, which ends the program.
  void Exit1Click();
  // Sizes the bitmap to ImagePanel and, after the first call, clears it and
  // redraws the run (or only clears it while no run is ready). Throws on
  // drawing failures.
  void FormResize();
  // Marks the window as closed: from then on it neither lays out nor draws
  // the histograms.
  void FormClose();

  // Starts playing (from iteration 1 when the last one is shown) or pauses.
  // Does nothing while no run is ready.
  void PlayPauseClick();
  // Moves the slider one position as a user's scroll would; stops at the last
  // iteration or when the step fails.
  void PlayTick();
  // Opens the Set Seed dialog with the state the next Reset will start from.
  void SetSeedClick();
  // Opens the Samples dialog with the samples per run the next Reset will use.
  void SamplesClick();
  // Stops a long step or a save running in the background; a cancelled save
  // leaves no file.
  void CancelClick();
  // Waits for background work to end and shows its result, as the progress
  // timer would when it ends.
  void FinishBackgroundWork();
  // The run's data as tab-separated text on the clipboard, or in a file the
  // user picks; a failed save is reported and changes nothing.
  void CopyDataClick();
  void SaveDataClick();
  // The picture as shown, on the clipboard or in a PNG file the user picks.
  void CopyPictureClick();
  void SavePictureClick();
  // Redraws the run after a View option changed.
  void ViewOptionChanged();

  // The picture's zoom: one step up or down the ZoomSteps, or back to 100 %.
  void ZoomInClick();
  void ZoomOutClick();
  void ActualSizeClick();
  // Opens the How to Use window without blocking this window.
  void HowToUseClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Enter in a field (or anywhere but another button) is Reset.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void OnIterTrackBarChange();

 private:
  void BuildComponents();
  // View > Zoom and Help > How to Use, after the menus exist.
  void BuildClassroomMenus();
  // Accessible names and descriptions of the controls.
  void SetUpAccessibility();
  // Moves and sizes controls whose text the font in use would clip.
  void FitControlsToFont();
  // The grey first-run hint, centred in the picture.
  void DrawHint();
  // The picture's accessible description: the run shown, or the hint.
  void UpdatePictureDescription();
  // Gives `edit` the keyboard with its text selected, when it is enabled.
  void FocusField(QLineEdit* edit);
  // Redraws everything the picture shows: the run, or the hint.
  void RedrawPicture();
  void SetTabOrders();
  void FormCreate();
  void DockComponents();
  TDistType ChosenKind() const;
  void SetRunControlsEnabled(bool enabled);
  void ShowIterationLabel(int k);
  void DrawHistograms();
  void ClearImage();
  // Runs a handler and reports any error it raises in a message box, so that
  // nothing crosses the event loop.
  // Returns false when the handler raised.
  bool ReportingErrors(void (TMainForm::*handler)());
  void BuildMenus();
  // A menu entry with its shortcuts, wired to `slot`.
  QAction* AddAction(QMenu* menu, const QString& text, const QList<QKeySequence>& keys, void (TMainForm::*slot)());
  void StopPlay();
  // Milliseconds between ticks at the chosen speed (0: as fast as drawing allows).
  int PlayInterval() const;
  void UpdatePlayText();
  // The state the next Reset starts from: the chosen seed, or the stream's.
  uint32_t NextSeed() const;
  // The run's data text with the values, or means only when too large.
  std::string RunDataText() const;
  // The part of the bitmap the window shows.
  QImage ShownPicture() const;
  // Writes `bytes` to `path` all or nothing; reports a failure in a box.
  bool SaveFile(const std::string& path, const QByteArray& bytes);
  // The random draws stepping to k would make (trials for the binomial).
  double DrawsToReach(int k) const;
  // Draws the rows up to StepTarget on StepJob's thread, with progress.
  void StartLongStep(int k);
  // Writes iterations 1 .. last to path; on SaveJob's thread when large.
  void StartSave(const std::string& path, int last);
  void PollBackgroundWork();
  void ShowProgress();
  void CancelBackgroundWork();

 public:
  // Components, named by role.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* SaveData1 = nullptr;
  QAction* SavePicture1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* CopyData1 = nullptr;
  QAction* CopyPicture1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* Statistics1 = nullptr;
  QAction* NormalCurve1 = nullptr;
  QAction* PopulationCurve1 = nullptr;
  QMenu* Simulation1 = nullptr;
  QAction* PlayPause1 = nullptr;
  QMenu* Speed1 = nullptr;
  QList<QAction*> SpeedActions;  // 1, 5, 20, 100 samples per second, Fastest
  QAction* SetSeed1 = nullptr;
  QAction* Samples1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;
  QAction* HowToUse1 = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QAction* ActualSize1 = nullptr;
  THowToForm* HowToForm = nullptr;
  QPushButton* PlayButton = nullptr;
  QTimer* PlayTimer = nullptr;
  TWholeNumberForm* SeedForm = nullptr;
  TWholeNumberForm* SamplesForm = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* CancelButton = nullptr;
  QTimer* ProgressTimer = nullptr;

  TPanel* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* NumObs = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* NumBin = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* NumXMeanBin = nullptr;
  QPushButton* Reset = nullptr;
  QLabel* IterNumLabelLabel = nullptr;
  QLabel* IterNumLabel = nullptr;
  TTrackBar* IterTrackBar = nullptr;
  QLabel* MyRandSeed = nullptr;

  TPanel* ImagePanel = nullptr;
  TPanel* Panel2 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* Distrib = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* aLabel = nullptr;
  QLineEdit* aValue = nullptr;
  QLabel* bLabel = nullptr;
  QLineEdit* bValue = nullptr;
  QLabel* muLabel = nullptr;
  QLineEdit* muValue = nullptr;
  QLabel* sigmaSqLabel = nullptr;
  QLineEdit* sigmaSqValue = nullptr;
  QLabel* nLabel = nullptr;
  QLineEdit* nValue = nullptr;
  QLabel* pLabel = nullptr;
  QLineEdit* pValue = nullptr;
  QLabel* lambdaLabel = nullptr;
  QLineEdit* lambdaValue = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  TShape* Shape1 = nullptr;
  QLabel* Label2 = nullptr;
  TShape* Shape2 = nullptr;
  QLabel* Label5 = nullptr;
  TShape* Shape3 = nullptr;
  QLabel* Label6 = nullptr;
  TImage* MainImage = nullptr;

  // The distribution the list and fields describe; the run keeps its own copy
  // from its Reset, so edits wait for the next Reset.
  std::unique_ptr<TProbDist> Dist;
  // The run shown: its settings, drawn rows, histograms and iteration.
  TRun Run;
  // What is drawn over the histograms.
  TPictureOptions PictureOptions;
  bool FirstResize = true;
  // Set by Set Seed, taken by the next Reset.
  bool SeedChosen = false;
  uint32_t ChosenSeed = 0;
  // Index into ZoomSteps.
  int ZoomStep = 0;
  // Samples per run from the next Reset on.
  int RunSamples = MaxIterations;

 private:
  // After Run: each cancels and joins before the run goes away.
  TBackgroundJob StepJob;
  std::atomic<int> StepTarget = 0;
  uint32_t StepState = 0;  // the stream while StepJob draws; RandSeed again after
  TBackgroundJob SaveJob;
  std::string SavePath;
  std::string SaveError;  // why the background save failed
  // Set by FormClose: the window is being taken down.
  bool Closed = false;
};

// The program's main window; null until the program start creates it.
extern TMainForm* MainForm;
