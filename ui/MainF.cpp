#include "ui/MainF.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTimer>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include <sstream>

#include "picture/Palette.h"
#include "picture/TCanvas.h"
#include "ui/widgets/FileDialog.h"
#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "platform/TextConv.h"
#include "sim/TRunExport.h"
#include "ui/AboutF.h"
#include "ui/HowToF.h"
#include "ui/WholeNumberF.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TShape.h"
#include "ui/widgets/TTrackBar.h"
#include "ui/widgets/WindowFont.h"

TMainForm* MainForm = nullptr;

const std::string TMainForm::ResetErrorText =
    "An error occured while resetting the histograms.  Please check that the values of the "
    "parameters and the settings are appropriate.";

namespace {

const char* const AppTitle = "Samplora Demo";

// The MainImage size the window starts with; the rest of the start size
// follows from the docking (bevel, left panel, bottom panel, menu bar).
constexpr int StartImageWidth = 663;
constexpr int StartImageHeight = 426;
constexpr int BottomPanelHeight = 39;
constexpr int LeftPanelWidth = 154;
constexpr int Bevel = 1;

// Play: samples per second of the Speed menu (0: as fast as drawing allows)
// and the one it starts with.
constexpr int PlaySpeeds[] = {1, 5, 20, 100, 0};
constexpr int StartPlaySpeed = 20;

// Copy Data leaves the observations out beyond this size: a clipboard of
// hundreds of megabytes helps no spreadsheet.
constexpr size_t MaxClipboardDataBytes = 50u * 1024 * 1024;

// A step or save beyond this many random draws runs off the window's thread,
// which keeps repainting and shows its progress.
constexpr double LongStepDraws = 1e7;
constexpr int ProgressPollMs = 50;

// Size of the progress bar and its Cancel button, bottom right in the picture.
constexpr int ProgressWidth = 160;
constexpr int ProgressHeight = 20;
constexpr int CancelWidth = 70;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

double FieldValue(const QLineEdit* edit) { return StrToFloat(Text(edit)); }

// Labels size themselves to their text, keeping their top-left corner.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* text, int left, int top, int width = 41) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setGeometry(left, top, width, 21);
  return edit;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QString::fromLatin1(AppTitle));
  setFont(WindowFont(11));
  BuildComponents();
  SetTabOrders();
  FitControlsToFont();
  SetUpAccessibility();
  // Tall enough that the Play button under the legend is never cut off.
  const int playBottom = PlayButton->geometry().bottom() + 1 + 4;
  setMinimumSize(775, std::max(420, MainMenu1->sizeHint().height() + 2 * Bevel + playBottom + BottomPanelHeight));
  move(183, 123);
  resize(Bevel + LeftPanelWidth + StartImageWidth + Bevel,
         MainMenu1->sizeHint().height() + Bevel + StartImageHeight + Bevel + BottomPanelHeight);
  // A hidden window gets its resize event only when shown; dock now so that
  // sizes are right from the start.
  DockComponents();
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildComponents() {
  BuildMenus();

  Panel1 = new TPanel(this);
  Label1 = MakeLabel(Panel1, QStringLiteral("# Observations"), 13, 13);
  NumObs = MakeEdit(Panel1, "10", 93, 10);
  Label3 = MakeLabel(Panel1, QStringLiteral("# Bins"), 143, 13);
  NumBin = MakeEdit(Panel1, "10", 181, 10);
  Label7 = MakeLabel(Panel1, QStringLiteral("# x-Mean Bins"), 232, 13);
  NumXMeanBin = MakeEdit(Panel1, "10", 305, 10);
  Reset = new QPushButton(QStringLiteral("&Reset"), Panel1);
  Reset->setGeometry(360, 7, 75, 25);
  connect(Reset, &QPushButton::clicked, this, &TMainForm::ResetClick);
  IterNumLabelLabel = MakeLabel(Panel1, QStringLiteral("Iteration #"), 455, 13);
  IterNumLabel = MakeLabel(Panel1, QStringLiteral("1"), 510, 12);
  IterTrackBar = new TTrackBar(Panel1);
  IterTrackBar->setGeometry(535, 8, 233, 25);
  IterTrackBar->setRange(1, 1000);
  IterTrackBar->setValue(1);
  IterTrackBar->setSingleStep(1);
  IterTrackBar->setPageStep(1);
  connect(IterTrackBar, &TTrackBar::Change, this, &TMainForm::OnIterTrackBarChange);
  MyRandSeed = MakeLabel(Panel1, QStringLiteral("MyRandSeed"), 771, 9);
  MyRandSeed->hide();

  ImagePanel = new TPanel(this);
  ImagePanel->SetColor(Qt::white);
  Panel2 = new TPanel(ImagePanel);
  Label4 = MakeLabel(Panel2, QStringLiteral("Distribution:"), 8, 8);
  Distrib = new QComboBox(Panel2);
  Distrib->setGeometry(8, 24, 138, 21);
  Distrib->setEditable(false);
  Distrib->setMaxVisibleItems(9);
  Distrib->addItems({QStringLiteral("Bernoulli (p)"), QStringLiteral("Binomial (n, p)"),
                     QStringLiteral("Exponential (lambda)"), QStringLiteral("Geometric (p)"),
                     QStringLiteral("Lognormal (mu, sigma^2)"), QStringLiteral("Normal (mu, sigma^2)"),
                     QStringLiteral("Uniform (a,b)")});
  connect(Distrib, &QComboBox::currentIndexChanged, this, &TMainForm::DistribChange);

  GroupBox1 = new QGroupBox(QStringLiteral("Parameters"), Panel2);
  GroupBox1->setGeometry(8, 56, 138, 201);
  QFont paramFont = WindowFont(13);
  paramFont.setItalic(true);
  auto param = [&](QLabel*& label, QLineEdit*& edit, const QString& symbol, int top, const char* text) {
    label = new QLabel(symbol, GroupBox1);
    label->setFont(paramFont);
    label->move(28, top);
    label->adjustSize();
    edit = MakeEdit(GroupBox1, text, 60, top);
  };
  param(aLabel, aValue, QStringLiteral("a"), 23, "0");
  param(bLabel, bValue, QStringLiteral("b"), 47, "1");
  param(muLabel, muValue, QString::fromUtf8("\u03BC"), 71, "0");
  param(sigmaSqLabel, sigmaSqValue, QString::fromUtf8("\u03C3\u00B2"), 95, "1");
  param(nLabel, nValue, QStringLiteral("n"), 119, "10");
  param(pLabel, pValue, QStringLiteral("p"), 143, "0.5");
  // With a comma as the user's separator "0.5" would not parse, and every
  // Reset would fail on a field the user never touched.
  pValue->setText(QString::fromStdString(FloatToStr(0.5)));
  param(lambdaLabel, lambdaValue, QString::fromUtf8("\u03BB"), 167, "1");

  GroupBox2 = new QGroupBox(QStringLiteral("Legend"), Panel2);
  GroupBox2->setGeometry(9, 265, 137, 72);
  auto swatch = [&](TShape*& shape, QLabel*& label, TColor color, const QString& text, int top) {
    shape = new TShape(GroupBox2);
    shape->setGeometry(7, top, 17, 11);
    shape->SetBrushColor(QColor::fromRgb(color));
    label = MakeLabel(GroupBox2, text, 28, top - 1);
  };
  swatch(Shape1, Label2, ColorYellow, QStringLiteral("Individual Histogram"), 22);
  swatch(Shape2, Label5, ColorGreen, QStringLiteral("Cumulative Histogram"), 35);
  swatch(Shape3, Label6, ColorBlue, QStringLiteral("x-Mean Histogram"), 48);

  PlayButton = new QPushButton(QStringLiteral("&Play"), Panel2);
  PlayButton->setGeometry(9, 345, 137, 25);
  connect(PlayButton, &QPushButton::clicked, this, &TMainForm::PlayPauseClick);
  PlayTimer = new QTimer(this);
  PlayTimer->setSingleShot(true);
  connect(PlayTimer, &QTimer::timeout, this, &TMainForm::PlayTick);
  SeedForm = new TWholeNumberForm(this, QStringLiteral("Set Seed"),
                                  QStringLiteral("The next Reset starts the random stream from &state:"), 0,
                                  4294967295u, "Seed must be a whole number between 0 and 4294967295.");
  connect(SeedForm, &TWholeNumberForm::NumberChosen, this, [this](uint64_t seed) {
    ChosenSeed = static_cast<uint32_t>(seed);
    SeedChosen = true;
  });
  SamplesForm = new TWholeNumberForm(this, QStringLiteral("Samples"),
                                     QStringLiteral("&Samples per run, from the next Reset on:"), 1, MaxSamples,
                                     "Samples must be a whole number between 1 and 100000.");
  connect(SamplesForm, &TWholeNumberForm::NumberChosen, this,
          [this](uint64_t samples) { RunSamples = static_cast<int>(samples); });

  ProgressBar = new QProgressBar(ImagePanel);
  ProgressBar->setRange(0, 1000);
  ProgressBar->setAccessibleName(QStringLiteral("Progress"));
  ProgressBar->hide();
  CancelButton = new QPushButton(QStringLiteral("Cancel"), ImagePanel);
  CancelButton->hide();
  connect(CancelButton, &QPushButton::clicked, this, &TMainForm::CancelClick);
  ProgressTimer = new QTimer(this);
  ProgressTimer->setInterval(ProgressPollMs);
  connect(ProgressTimer, &QTimer::timeout, this, &TMainForm::PollBackgroundWork);

  MainImage = new TImage(ImagePanel);
  // Another screen or scale: a new bitmap at the new ratio, drawn again.
  connect(MainImage, &TImage::RatioChanged, this, [this] { ReportingErrors(&TMainForm::FormResize); });
}

QAction* TMainForm::AddAction(QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                              void (TMainForm::*slot)()) {
  QAction* action = menu->addAction(text);
  action->setShortcuts(keys);
  connect(action, &QAction::triggered, this, slot);
  return action;
}

void TMainForm::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setNativeMenuBar(false);
  const auto key = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };

  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  SaveData1 = AddAction(File1, QStringLiteral("Save &Data..."), key(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                  &TMainForm::SaveDataClick);
  SavePicture1 = AddAction(File1, QStringLiteral("Save &Picture..."), key(Qt::CTRL | Qt::Key_S),
                     &TMainForm::SavePictureClick);
  File1->addSeparator();
  Exit1 = AddAction(File1, QStringLiteral("E&xit"), {}, &TMainForm::Exit1Click);

  Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
  CopyData1 = AddAction(Edit1, QStringLiteral("Copy &Data"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                  &TMainForm::CopyDataClick);
  CopyPicture1 = AddAction(Edit1, QStringLiteral("Copy &Picture"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                     &TMainForm::CopyPictureClick);

  View1 = MainMenu1->addMenu(QStringLiteral("&View"));
  const auto toggle = [&](const QString& text, QKeyCombination combination, bool on) {
    QAction* action = AddAction(View1, text, key(combination), &TMainForm::ViewOptionChanged);
    action->setCheckable(true);
    action->setChecked(on);
    return action;
  };
  Statistics1 = toggle(QStringLiteral("&Statistics"), Qt::CTRL | Qt::Key_T, true);
  NormalCurve1 = toggle(QStringLiteral("&Normal Curve"), Qt::CTRL | Qt::Key_N, false);
  PopulationCurve1 = toggle(QStringLiteral("&Population Curve"), Qt::CTRL | Qt::Key_P, false);

  Simulation1 = MainMenu1->addMenu(QStringLiteral("&Simulation"));
  PlayPause1 = AddAction(Simulation1, QStringLiteral("&Play"), key(QKeyCombination(Qt::Key_F5)), &TMainForm::PlayPauseClick);
  Speed1 = Simulation1->addMenu(QStringLiteral("S&peed"));
  auto* speeds = new QActionGroup(this);
  for (int speed : PlaySpeeds) {
    QAction* action = Speed1->addAction(speed == 0 ? QStringLiteral("&Fastest")
                                                   : QStringLiteral("&%1 per second").arg(speed));
    action->setCheckable(true);
    action->setChecked(speed == StartPlaySpeed);
    action->setData(speed);
    speeds->addAction(action);
    SpeedActions.append(action);
  }
  Samples1 = AddAction(Simulation1, QStringLiteral("Sa&mples..."), key(Qt::CTRL | Qt::Key_M), &TMainForm::SamplesClick);
  SetSeed1 = AddAction(Simulation1, QStringLiteral("Set &Seed..."), key(QKeyCombination(Qt::Key_F6)), &TMainForm::SetSeedClick);

  Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
  About1 = AddAction(Help1, QStringLiteral("&About..."), {}, &TMainForm::About1Click);
  BuildClassroomMenus();
}

void TMainForm::SetTabOrders() {
  // Bottom panel first (observations, Reset, slider, bins), then the settings
  // panel (distribution, then the parameters in their own order).
  QWidget* const chain[] = {NumObs, Reset, IterTrackBar, NumBin, NumXMeanBin, Distrib,
                                  aValue, bValue, pValue, nValue, sigmaSqValue, muValue, lambdaValue};
  for (size_t i = 0; i + 1 < std::size(chain); ++i)
    setTabOrder(chain[i], chain[i + 1]);
}

void TMainForm::FormCreate() {
  Randomize();
  MyRandSeed->setText(QString::fromStdString(IntToStr(RandSeed)));
  Run.Clear();
  IterTrackBar->setMaximum(MaxIterations);
  Dist = std::make_unique<TProbDist>();
  {
    const QSignalBlocker blocker(Distrib);
    Distrib->setCurrentIndex(dtUniform);
  }
  DistribChange();
  SetRunControlsEnabled(false);
  FirstResize = true;
}

void TMainForm::DockComponents() {
  const int menuHeight = MainMenu1->sizeHint().height();
  MainMenu1->setGeometry(0, 0, width(), menuHeight);
  Panel1->setGeometry(0, height() - BottomPanelHeight, width(), BottomPanelHeight);
  ImagePanel->setGeometry(0, menuHeight, width(), height() - BottomPanelHeight - menuHeight);
  const int innerHeight = ImagePanel->height() - 2 * Bevel;
  Panel2->setGeometry(Bevel, Bevel, LeftPanelWidth, innerHeight);
  MainImage->setGeometry(Bevel + LeftPanelWidth, Bevel,
                         ImagePanel->width() - LeftPanelWidth - 2 * Bevel, innerHeight);
  // The picture's bottom right corner is free: the x-mean histogram ends above it.
  const int progressTop = ImagePanel->height() - Bevel - ProgressHeight - 8;
  const int progressLeft = ImagePanel->width() - Bevel - ProgressWidth - 8;
  ProgressBar->setGeometry(progressLeft, progressTop, ProgressWidth, ProgressHeight);
  CancelButton->setGeometry(progressLeft - CancelWidth - 6, progressTop - 2, CancelWidth, ProgressHeight + 4);
}

TDistType TMainForm::ChosenKind() const {
  // Counting up to the selected index maps "no selection" (-1) to the first kind.
  int kind = dtBernoulli;
  while (kind < Distrib->currentIndex()) ++kind;
  return static_cast<TDistType>(kind);
}

void TMainForm::DistribChange() {
  Dist->SetDistType(ChosenKind());
  const struct {
    int slot;
    QLabel* label;
    QLineEdit* edit;
  } fields[] = {{1, aLabel, aValue},       {2, bLabel, bValue}, {5, muLabel, muValue},
                {6, sigmaSqLabel, sigmaSqValue}, {7, nLabel, nValue}, {8, pLabel, pValue},
                {9, lambdaLabel, lambdaValue}};
  for (const auto& field : fields) {
    const bool used = (Dist->ParamSet >> (field.slot - 1)) & 1u;
    field.label->setEnabled(used);
    field.edit->setEnabled(used);
  }
}

bool TMainForm::IsWholeNumber(double x) { return static_cast<long double>(FTrunc(x)) == x; }

bool TMainForm::ValidateSettings() {
  std::string message;
  QLineEdit* field = nullptr;     // the one the message is about
  const QLineEdit* read = nullptr;  // the one being read when a text is no number
  try {
    const auto value = [&read](const QLineEdit* edit) {
      read = edit;
      return FieldValue(edit);
    };
    // Sets the message about `edit`, keeping the first one.
    const auto fail = [&](QLineEdit* edit, const char* text) {
      field = edit;
      message = text;
    };
    const auto wholeBetween = [&](const QLineEdit* edit, double high) {
      return IsWholeNumber(value(edit)) && value(edit) >= 1 && value(edit) <= high;
    };
    const auto pOk = [&] { return value(pValue) >= 0 && value(pValue) <= 1; };
    switch (ChosenKind()) {
      case dtBernoulli:
      case dtGeometric:
        if (!pOk()) fail(pValue, "p must be between 0 and 1.");
        break;
      case dtBinomial:
        if (!pOk())
          fail(pValue, "p must be between 0 and 1.");
        else if (!wholeBetween(nValue, 1000))
          fail(nValue, "n must be an integer between 1 and 1000.");
        break;
      case dtExponential:
        if (!(value(lambdaValue) > 0)) fail(lambdaValue, "lambda must be greater than 0.");
        break;
      case dtLognormal:
      case dtNormal:
        if (!(value(sigmaSqValue) > 0)) fail(sigmaSqValue, "sigma-squared must be greater than 0.");
        break;
      case dtUniform:
        if (!(value(aValue) < value(bValue))) fail(aValue, "a must be less than b.");
        break;
    }
    if (message.empty()) {
      if (!wholeBetween(NumObs, MaxObservations))
        fail(NumObs, "# Observations must be an integer between 1 and 1000.");
      else if (!wholeBetween(NumBin, MaxBins))
        fail(NumBin, "# Bins must be an integer between 1 and 50.");
      else if (!wholeBetween(NumXMeanBin, MaxBins))
        fail(NumXMeanBin, "# x-Mean Bins must be an integer between 1 and 50.");
    }
    if (message.empty()) {
      // Canonical whole numbers, so the later integer parsing reads them.
      for (QLineEdit* edit : {nValue, NumObs, NumBin, NumXMeanBin})
        edit->setText(QString::fromStdString(FloatToStr(static_cast<double>(FTrunc(value(edit))))));
      return true;
    }
  } catch (...) {
    ShowMessage(ResetErrorText, "Error");
    // Only this window's fields are read here.
    FocusField(const_cast<QLineEdit*>(read));
    return false;
  }
  ShowMessage(message, "Parameter Error");
  FocusField(field);
  return false;
}

void TMainForm::LayoutHistograms() {
  if (Closed) return;
  const int hw = MainImage->width() / 2;
  const int hh = MainImage->height() / 2;
  const auto r = [](double x) { return static_cast<int>(FRound(x)); };
  Run.IndHist.SetDrawRect({r(0.2 * hw), r(0.2 * hh), r(0.8 * hw), r(0.8 * hh)});
  Run.CumHist.SetDrawRect({r(0.2 * hw), r(1.2 * hh), r(0.8 * hw), r(1.8 * hh)});
  Run.MeanHist.SetDrawRect({r(1.1 * hw), r(0.5 * hh), r(1.9 * hw), r(1.5 * hh)});
}

void TMainForm::ResetClick() {
  StopPlay();
  CancelBackgroundWork();
  if (!ValidateSettings()) return;
  if (SeedChosen) {
    RandSeed = ChosenSeed;
    SeedChosen = false;
  }
  try {
    Run.Clear();
    // A shorter label of the new run must not leave digits of the old one.
    ClearImage();
    const std::pair<int, const QLineEdit*> fields[] = {{1, aValue},       {2, bValue}, {5, muValue},
                                                      {6, sigmaSqValue}, {7, nValue}, {8, pValue},
                                                      {9, lambdaValue}};
    for (const auto& [slot, edit] : fields) Dist->Params[slot] = FieldValue(edit);

    Run.Reset(*Dist, StrToInt(Text(NumObs)), RunSamples, StrToInt(Text(NumBin)), StrToInt(Text(NumXMeanBin)));
    IterTrackBar->setMaximum(Run.Iterations());
    LayoutHistograms();
    Run.StepTo(1);
    SetRunControlsEnabled(true);
    IterTrackBar->setValue(1);
    ShowIterationLabel(1);
    DrawHistograms();
  } catch (...) {
    // Nothing of the old run nor of the failed one may stay on screen or step.
    Run.Clear();
    SetRunControlsEnabled(false);
    ClearImage();
    DrawHint();
    ShowMessage(ResetErrorText, "Error");
  }
}

void TMainForm::SetRunControlsEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{IterNumLabelLabel, IterNumLabel, IterTrackBar, PlayButton})
    control->setEnabled(enabled);
  for (QAction* action : {PlayPause1, CopyData1, SaveData1, CopyPicture1, SavePicture1})
    action->setEnabled(enabled);
}

void TMainForm::ShowIterationLabel(int k) {
  IterNumLabel->setText(QString::fromStdString(IntToStr(k)));
  IterNumLabel->adjustSize();
}

void TMainForm::IterTrackBarChange() {
  const int k = IterTrackBar->value();
  ShowIterationLabel(k);
  if (StepJob.Active()) {
    StepTarget = k;  // the drawing thread goes on to k, or stops early
    return;
  }
  if (!Run.Ready() || k == Run.CurrentIter()) return;
  if (k > Run.Generated() && DrawsToReach(k) > LongStepDraws) {
    StartLongStep(k);
    return;
  }
  try {
    Run.StepTo(k);
  } catch (...) {
    StopPlay();
    // The histograms still show the last good iteration; so must the controls.
    IterTrackBar->setValue(Run.CurrentIter());
    ShowIterationLabel(Run.CurrentIter());
    throw;
  }
  DrawHistograms();
}

void TMainForm::DrawHistograms() {
  PictureOptions.ShownWidth = MainImage->width();
  if (!Closed) TRunPicture(Run, MainImage->Canvas()).DrawAll(PictureOptions);
  UpdatePictureDescription();
}

void TMainForm::ClearImage() {
  TCanvas& canvas = MainImage->Canvas();
  canvas.Brush.Color = ColorWhite;
  canvas.FillRect({0, 0, MainImage->width(), MainImage->height()});
  canvas.Refresh();
}

void TMainForm::FormResize() {
  MainImage->SetBitmapSize(ImagePanel->width(), ImagePanel->height());
  if (!FirstResize) {
    ClearImage();
    if (Run.Ready()) {
      LayoutHistograms();
      DrawHistograms();
    }
  }
  if (!Run.Ready()) DrawHint();
  FirstResize = false;
}

void TMainForm::About1Click() {
  if (!AboutForm) return;
  AboutForm->show();
  AboutForm->raise();
  AboutForm->activateWindow();
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::FormClose() { Closed = true; }

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DockComponents();
  ReportingErrors(&TMainForm::FormResize);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TMainForm::OnIterTrackBarChange() { ReportingErrors(&TMainForm::IterTrackBarChange); }

bool TMainForm::ReportingErrors(void (TMainForm::*handler)()) {
  // The application's default error report: the error's own text, then the
  // program carries on.
  try {
    (this->*handler)();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(e.what(), AppTitle);
  } catch (...) {
    ShowMessage("Unknown error.", AppTitle);
  }
  return false;
}

void TMainForm::PlayPauseClick() {
  if (PlayTimer->isActive()) {
    StopPlay();
    return;
  }
  if (!Run.Ready()) return;
  if (IterTrackBar->value() >= IterTrackBar->maximum()) {
    IterTrackBar->setValue(1);
    if (!ReportingErrors(&TMainForm::IterTrackBarChange)) return;
  }
  PlayTimer->start(PlayInterval());
  UpdatePlayText();
}

void TMainForm::PlayTick() {
  const int next = IterTrackBar->value() + 1;
  if (!Run.Ready() || next > IterTrackBar->maximum()) {
    StopPlay();
    return;
  }
  IterTrackBar->setValue(next);
  // Single-shot: a message box of a failed step must not see further ticks.
  if (!ReportingErrors(&TMainForm::IterTrackBarChange) || next >= IterTrackBar->maximum()) {
    StopPlay();
    return;
  }
  PlayTimer->start(PlayInterval());
}

int TMainForm::PlayInterval() const {
  int speed = StartPlaySpeed;
  for (const QAction* action : SpeedActions)
    if (action->isChecked()) speed = action->data().toInt();
  return speed == 0 ? 0 : 1000 / speed;
}

void TMainForm::StopPlay() {
  PlayTimer->stop();
  UpdatePlayText();
}

void TMainForm::UpdatePlayText() {
  const bool playing = PlayTimer->isActive();
  PlayButton->setText(playing ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
  PlayPause1->setText(playing ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
}

uint32_t TMainForm::NextSeed() const { return SeedChosen ? ChosenSeed : RandSeed; }

void TMainForm::SetSeedClick() { SeedForm->ShowWith(NextSeed()); }

void TMainForm::SamplesClick() { SamplesForm->ShowWith(RunSamples); }

double TMainForm::DrawsToReach(int k) const {
  const TProbDist& dist = Run.Dist();
  const double trials = dist.DistType == dtBinomial ? std::max(1.0, dist.Params[SlotN]) : 1.0;
  return double(k - Run.Generated()) * Run.Observations() * trials;
}

void TMainForm::StartLongStep(int k) {
  StepTarget = k;
  StepState = RandSeed;
  StepJob.Start([this](TBackgroundJob& job) {
    const int first = Run.Generated();
    for (int g = first; g < StepTarget && !job.CancelRequested(); g = Run.Generated()) {
      const int target = StepTarget;  // the slider may move it meanwhile
      Run.DrawRowsUpTo(std::min(g + TRun::RowBatch, target), StepState);
      job.SetProgress(Run.Generated() - first, target - first);
    }
  });
  ShowProgress();
}

void TMainForm::StartSave(const std::string& path, int last) {
  SavePath = path;
  SaveError.clear();
  const std::string distribution = Distrib->itemText(Run.Dist().DistType).toStdString();
  const char separator = DecimalSeparator();
  // The rows are drawn again from their start states and written in pieces;
  // QSaveFile renames only a complete file onto the chosen name.
  auto work = [this, path, last, distribution, separator](TBackgroundJob& job) {
    QSaveFile file(QString::fromStdString(path));
    std::ostringstream piece;
    bool written = file.open(QIODevice::WriteOnly);
    const auto flush = [&] {
      const std::string text = piece.str();
      piece.str({});
      written = written && file.write(text.data(), qint64(text.size())) == qint64(text.size());
      return written;
    };
    const bool complete = written && WriteRunData(piece, Run, distribution, separator, last, true, [&](int k) {
      job.SetProgress(k, last);
      return (piece.tellp() < (1 << 20) || flush()) && !job.CancelRequested();
    });
    if (written && complete && flush() && file.commit()) return;
    if (!job.CancelRequested()) SaveError = file.errorString().toStdString();
    file.cancelWriting();
  };
  if (double(last) * Run.Observations() <= LongStepDraws) {
    TBackgroundJob inPlace;
    work(inPlace);
    if (!SaveError.empty()) ShowMessage("Could not save \"" + path + "\": " + SaveError, AppTitle);
    return;
  }
  SaveJob.Start(work);
  ShowProgress();
}

void TMainForm::ShowProgress() {
  ProgressBar->setValue(0);
  ProgressBar->show();
  CancelButton->show();
  ProgressTimer->start();
}

void TMainForm::PollBackgroundWork() {
  double progress = 0;
  int jobs = 0;
  for (const TBackgroundJob* job : {&StepJob, &SaveJob}) {
    if (!job->Active()) continue;
    progress += job->Progress();
    ++jobs;
  }
  if (jobs > 0) ProgressBar->setValue(int(1000 * progress / jobs));
  if ((StepJob.Active() && StepJob.Finished()) || (SaveJob.Active() && SaveJob.Finished())) FinishBackgroundWork();
}

void TMainForm::FinishBackgroundWork() {
  if (StepJob.Active()) {
    StepJob.Join();
    RandSeed = StepState;
    if (StepJob.Error()) {
      StopPlay();
      IterTrackBar->setValue(Run.CurrentIter());
      ShowIterationLabel(Run.CurrentIter());
      try {
        std::rethrow_exception(StepJob.Error());
      } catch (const std::exception& e) {
        ShowMessage(e.what(), AppTitle);
      }
    } else {
      // The rows are drawn: this only counts, wherever the slider is now.
      ReportingErrors(&TMainForm::IterTrackBarChange);
    }
  }
  if (SaveJob.Active()) {
    SaveJob.Join();
    if (!SaveError.empty()) ShowMessage("Could not save \"" + SavePath + "\": " + SaveError, AppTitle);
  }
  if (!StepJob.Active() && !SaveJob.Active()) {
    ProgressTimer->stop();
    ProgressBar->hide();
    CancelButton->hide();
  }
}

void TMainForm::CancelClick() { CancelBackgroundWork(); }

void TMainForm::CancelBackgroundWork() {
  if (StepJob.Active()) {
    StepJob.Cancel();
    RandSeed = StepState;  // rows drawn so far stay drawn; the stream goes on after them
    IterTrackBar->setValue(std::max(1, Run.CurrentIter()));
    ShowIterationLabel(IterTrackBar->value());
  }
  if (SaveJob.Active()) {
    SaveJob.Cancel();
    SaveError.clear();
  }
  ProgressTimer->stop();
  ProgressBar->hide();
  CancelButton->hide();
}

std::string TMainForm::RunDataText() const {
  const int last = Run.CurrentIter();
  const bool withValues = RunDataSizeBound(Run, last) <= MaxClipboardDataBytes;
  std::ostringstream text;
  WriteRunData(text, Run, Distrib->itemText(Run.Dist().DistType).toStdString(), DecimalSeparator(), last,
               withValues);
  return text.str();
}

void TMainForm::CopyDataClick() {
  if (!Run.Ready()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(RunDataText()));
}

void TMainForm::SaveDataClick() {
  if (!Run.Ready() || SaveJob.Active()) return;
  const std::string path = AskSaveFileName("Save Data", "samplora-data.tsv", "Tab-separated text (*.tsv *.txt)");
  if (path.empty()) return;
  StartSave(path, Run.CurrentIter());
}

QImage TMainForm::ShownPicture() const {
  return MainImage->ShownPicture();
}

void TMainForm::CopyPictureClick() {
  if (!Run.Ready()) return;
  QGuiApplication::clipboard()->setImage(ShownPicture());
}

void TMainForm::SavePictureClick() {
  if (!Run.Ready()) return;
  std::string path = AskSaveFileName("Save Picture", "samplora.png", "PNG image (*.png)");
  if (path.empty()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ShownPicture().save(&buffer, "PNG");
  SaveFile(path, png);
}

bool TMainForm::SaveFile(const std::string& path, const QByteArray& bytes) {
  // QSaveFile writes beside the target and renames at the end: a failure
  // leaves no partial file under the chosen name.
  QSaveFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  ShowMessage("Could not save \"" + path + "\": " + file.errorString().toStdString(), AppTitle);
  return false;
}

void TMainForm::ViewOptionChanged() {
  PictureOptions.Statistics = Statistics1->isChecked();
  PictureOptions.NormalCurve = NormalCurve1->isChecked();
  PictureOptions.PopulationCurve = PopulationCurve1->isChecked();
  if (!Run.Ready()) return;
  ClearImage();
  DrawHistograms();
}

// ---- Classroom: zoom, first-run hint, help, keyboard and screen readers ----

const char* const TMainForm::FirstRunHint = "Choose a distribution and its parameters, then press Reset.";

namespace {

constexpr int HintFontPixels = 13;  // before zoom
constexpr int HintMargin = 10;      // logical pixels kept free left and right of the hint
constexpr TColor HintGrey = 0x808080;
constexpr int SmallestControlFont = 8;  // legend labels shrink no further to fit

// Smallest step of a label's left edge from its buddy: the gap the layout had.
constexpr int BuddyGap = 4;

}  // namespace

void TMainForm::BuildClassroomMenus() {
  View1->addSeparator();
  // Ctrl++ is Ctrl+Shift+= on many keyboards; Ctrl+= saves the Shift.
  ZoomIn1 = AddAction(View1, QStringLiteral("Zoom &In"),
                {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                &TMainForm::ZoomInClick);
  ZoomOut1 = AddAction(View1, QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                 &TMainForm::ZoomOutClick);
  ActualSize1 = AddAction(View1, QStringLiteral("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                    &TMainForm::ActualSizeClick);

  HowToUse1 = new QAction(QStringLiteral("&How to Use"), this);
  HowToUse1->setShortcut(QKeySequence(Qt::Key_F1));
  connect(HowToUse1, &QAction::triggered, this, &TMainForm::HowToUseClick);
  Help1->insertAction(About1, HowToUse1);
  Help1->insertSeparator(About1);
  HowToForm = new THowToForm(this);
}

void TMainForm::SetUpAccessibility() {
  const auto describe = [](QWidget* widget, const QString& name, const QString& description) {
    if (!name.isEmpty()) widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
  };
  describe(NumObs, QStringLiteral("Number of observations"),
           QStringLiteral("Values in each sample, a whole number from 1 to 1000"));
  describe(NumBin, QStringLiteral("Number of bins"),
           QStringLiteral("Bins of the individual and cumulative histograms, 1 to 50"));
  describe(NumXMeanBin, QStringLiteral("Number of x-mean bins"),
           QStringLiteral("Bins of the histogram of sample means, 1 to 50"));
  describe(Reset, {}, QStringLiteral("Starts a new run from the settings; Enter in any field does the same"));
  describe(IterTrackBar, QStringLiteral("Iteration"),
           QStringLiteral("The sample shown; arrow keys step one sample, Home and End jump to the first and last"));
  describe(IterNumLabel, QStringLiteral("Iteration shown"), {});
  describe(PlayButton, {}, QStringLiteral("Steps through the samples by itself, or pauses (F5)"));
  describe(Distrib, QStringLiteral("Distribution"), QStringLiteral("The population the samples are drawn from"));
  describe(aValue, QStringLiteral("a"), QStringLiteral("Lower end of the uniform distribution"));
  describe(bValue, QStringLiteral("b"), QStringLiteral("Upper end of the uniform distribution, greater than a"));
  describe(muValue, QStringLiteral("mu"),
           QStringLiteral("Mean of the normal distribution, or of the logarithm for the lognormal"));
  describe(sigmaSqValue, QStringLiteral("sigma squared"),
           QStringLiteral("Variance of the normal distribution, or of the logarithm for the lognormal; greater than 0"));
  describe(nValue, QStringLiteral("n"), QStringLiteral("Trials of the binomial distribution, 1 to 1000"));
  describe(pValue, QStringLiteral("p"), QStringLiteral("Probability of success, from 0 to 1"));
  describe(lambdaValue, QStringLiteral("lambda"), QStringLiteral("Rate of the exponential distribution, greater than 0"));
  describe(Shape1, QStringLiteral("Yellow"), QStringLiteral("Colour of the individual histogram"));
  describe(Shape2, QStringLiteral("Green"), QStringLiteral("Colour of the cumulative histogram"));
  describe(Shape3, QStringLiteral("Blue"), QStringLiteral("Colour of the x-mean histogram"));
  describe(MainImage, QStringLiteral("Histograms"), QString::fromLatin1(FirstRunHint));

  // Alt+letter on a label gives its field the keyboard.
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {Label1, NumObs}, {Label3, NumBin}, {Label7, NumXMeanBin}, {Label4, Distrib}, {IterNumLabelLabel, IterTrackBar},
      {aLabel, aValue}, {bLabel, bValue}, {muLabel, muValue},    {sigmaSqLabel, sigmaSqValue},
      {nLabel, nValue}, {pLabel, pValue}, {lambdaLabel, lambdaValue}};
  for (const auto& [label, buddy] : buddies) label->setBuddy(buddy);
  Label1->setText(QStringLiteral("# &Observations"));
  Label3->setText(QStringLiteral("# &Bins"));
  Label7->setText(QStringLiteral("# x-&Mean Bins"));
  Label4->setText(QStringLiteral("&Distribution:"));
  IterNumLabelLabel->setText(QStringLiteral("&Iteration #"));
  Reset->setDefault(true);  // drawn as the button Enter presses
}

void TMainForm::FitControlsToFont() {
  // The layout was drawn for a narrower font than most systems have. Labels
  // keep their size to their text; whatever follows a label that would run
  // into its field moves right by the overlap.
  QWidget* const row[] = {Label1, NumObs, Label3, NumBin, Label7, NumXMeanBin, Reset, IterNumLabelLabel, IterNumLabel,
                          IterTrackBar};
  int shift = 0;
  for (size_t i = 0; i < std::size(row); ++i) {
    row[i]->move(row[i]->x() + shift, row[i]->y());
    if (auto* label = qobject_cast<QLabel*>(row[i]); label && i + 1 < std::size(row) && label != IterNumLabel) {
      label->adjustSize();
      shift += std::max(0, label->geometry().right() + BuddyGap - (row[i + 1]->x() + shift));
    }
  }

  // Legend labels: smaller type rather than cut-off words, one size for all three.
  QFont legendFont = Label2->font();
  const auto fits = [&] {
    for (QLabel* label : {Label2, Label5, Label6})
      if (QFontMetrics(legendFont).horizontalAdvance(label->text()) > GroupBox2->width() - label->x() - 2) return false;
    return true;
  };
  while (!fits() && legendFont.pixelSize() > SmallestControlFont) legendFont.setPixelSize(legendFont.pixelSize() - 1);
  for (QLabel* label : {Label2, Label5, Label6}) {
    label->setFont(legendFont);
    label->adjustSize();
  }

  // The closed box shows its longest entry whole, in smaller type if need
  // be; the list opens wide enough for every entry.
  QString longest;
  for (int i = 0; i < Distrib->count(); ++i)
    if (Distrib->itemText(i).size() > longest.size()) longest = Distrib->itemText(i);
  // The box may take the panel's width up to its bevel.
  Distrib->setGeometry(4, Distrib->y(), LeftPanelWidth - 6, Distrib->height());
  QStyleOptionComboBox option;
  option.initFrom(Distrib);
  const int room =
      Distrib->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Distrib).width() - 2;
  QFont listFont = Distrib->font();
  if (listFont.pixelSize() > 0)
    while (QFontMetrics(listFont).horizontalAdvance(longest) > room && listFont.pixelSize() > SmallestControlFont + 1)
      listFont.setPixelSize(listFont.pixelSize() - 1);
  Distrib->setFont(listFont);
  const QFontMetrics metrics(Distrib->view()->font());
  int widest = 0;
  for (int i = 0; i < Distrib->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(Distrib->itemText(i)));
  Distrib->view()->setMinimumWidth(widest + 4 * metrics.averageCharWidth());
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // A focused button keeps its own Enter; everywhere else Enter is Reset.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    (button && button->isEnabled() ? button : Reset)->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMainForm::FocusField(QLineEdit* edit) {
  if (!edit || !edit->isEnabled()) return;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

int TMainForm::ZoomPercent() const { return ZoomSteps[ZoomStep]; }

void TMainForm::ZoomInClick() {
  ZoomStep = std::min<int>(ZoomStep + 1, std::size(ZoomSteps) - 1);
  RedrawPicture();
}

void TMainForm::ZoomOutClick() {
  ZoomStep = std::max(ZoomStep - 1, 0);
  RedrawPicture();
}

void TMainForm::ActualSizeClick() {
  ZoomStep = 0;
  RedrawPicture();
}

void TMainForm::RedrawPicture() {
  PictureOptions.Scale = ZoomPercent() / 100.0;
  ZoomIn1->setEnabled(ZoomStep + 1 < static_cast<int>(std::size(ZoomSteps)));
  ZoomOut1->setEnabled(ZoomStep > 0);
  ClearImage();
  if (Run.Ready())
    ReportingErrors(&TMainForm::DrawHistograms);
  else
    DrawHint();
}

void TMainForm::DrawHint() {
  TCanvas& canvas = MainImage->Canvas();
  {
    const TCanvasStateSaver saver(canvas);
    const std::string hint = FirstRunHint;
    const int room = MainImage->width() - 2 * HintMargin;
    int pixels = static_cast<int>(std::lround(HintFontPixels * PictureOptions.Scale));
    canvas.Font.setPixelSize(pixels);
    while (canvas.TextWidth(hint) > room && pixels > SmallestControlFont) canvas.Font.setPixelSize(--pixels);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.FontColor = HintGrey;
    canvas.TextOut((MainImage->width() - canvas.TextWidth(hint)) / 2,
                   (MainImage->height() - canvas.TextHeight()) / 2, hint);
  }
  canvas.Refresh();
  UpdatePictureDescription();
}

void TMainForm::UpdatePictureDescription() {
  const QString text = Run.Ready() && Run.CurrentIter() >= 1
                           ? QString::fromStdString(TRunPicture(Run, MainImage->Canvas()).Description())
                           : QString::fromLatin1(FirstRunHint);
  if (MainImage->accessibleDescription() != text) MainImage->setAccessibleDescription(text);
}

void TMainForm::HowToUseClick() {
  // Beside the main window where the screen has room, so both stay in view.
  if (!HowToForm->isVisible() && screen()) {
    const QRect room = screen()->availableGeometry();
    const QPoint beside(frameGeometry().right() + 8, y());
    if (beside.x() + HowToForm->width() <= room.right()) HowToForm->move(beside);
  }
  HowToForm->show();
  HowToForm->raise();
  HowToForm->activateWindow();
}
