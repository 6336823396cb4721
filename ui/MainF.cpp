#include "ui/MainF.h"

#include <QAction>
#include <QComboBox>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "platform/AtomicFile.h"
#include "platform/EArithError.h"
#include "platform/Random.h"
#include "platform/TextConv.h"
#include "sim/TRunExport.h"
#include "lesson/LessonFile.h"
#include "ui/AboutF.h"
#include "ui/HowToF.h"
#include "ui/LessonMenu.h"
#include "ui/MainMenus.h"
#include "ui/PictureView.h"
#include "ui/Player.h"
#include "ui/PopulationMenu.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ShapeMenu.h"
#include "ui/WholeNumberF.h"
#include "ui/WindowPlacement.h"
#include "ui/widgets/Clipboard.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTrackBar.h"
#include "ui/widgets/WindowFont.h"

TMainForm* MainForm = nullptr;

namespace {


// The picture's size at the start; the window's follows from the panels.
constexpr int StartImageWidth = 663;
constexpr int StartImageHeight = 426;
constexpr int Bevel = 1;
constexpr int MinimumWidth = 775;
constexpr int MinimumHeight = 420;
constexpr int StartLeft = 183;
constexpr int StartTop = 123;

// Copy Data leaves the observations out beyond this size: a clipboard of
// hundreds of megabytes helps no spreadsheet.
constexpr size_t MaxClipboardDataBytes = 50u * 1024 * 1024;

constexpr int ProgressPollMs = 50;

bool IsLessonFile(const QString& path) {
  return path.endsWith(QString::fromLatin1(LessonExtension), Qt::CaseInsensitive);
}

uint32_t ClockSeed() {
  Randomize();
  return RandSeed;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent), session_(ClockSeed()), runSamples_(MaxIterations) {
  setWindowTitle(QString::fromLatin1(AppTitle));
  setFont(WindowFont(11));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Menus = new QMenuBar(this);
  Menus->setNativeMenuBar(false);
  Actions = BuildMainMenus(Menus);
  column->setMenuBar(Menus);

  auto* middle = new TPanel(this);
  middle->SetColor(Qt::white);
  auto* grid = new QGridLayout(middle);
  grid->setContentsMargins(Bevel, Bevel, Bevel, Bevel);
  grid->setSpacing(0);
  Settings = new TSettingsPanel(middle);
  View = new TPictureView(middle);
  View->setMinimumSize(1, 1);
  grid->addWidget(Settings, 0, 0);
  grid->addWidget(View, 0, 1);
  grid->setColumnStretch(1, 1);
  // Created after the picture, so they stand on top of it.
  Progress = new TProgressOverlay(middle);
  grid->addWidget(Progress, 0, 1, Qt::AlignRight | Qt::AlignBottom);
  column->addWidget(middle, 1);

  Bar = new TRunBar(this);
  column->addWidget(Bar);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(ProgressPollMs);
  SeedForm = new TWholeNumberForm(this, QStringLiteral("Set Seed"),
                                  QStringLiteral("The next Reset starts the random stream from &state:"), 0,
                                  UINT32_MAX, SeedRangeText);
  SamplesForm = new TWholeNumberForm(this, QStringLiteral("Samples"),
                                     QStringLiteral("&Samples per run, from the next Reset on:"), 1, MaxSamples,
                                     SamplesRangeText);
  HowToForm = new THowToForm(this);

  connect(Bar->ResetButton, &QPushButton::clicked, this, &TMainForm::ResetClick);
  connect(Bar, &TRunBar::IterationChosen, this, &TMainForm::OnIterationChosen);
  connect(Settings->PlayButton, &QPushButton::clicked, this, &TMainForm::PlayPauseClick);
  connect(Progress->CancelButton, &QPushButton::clicked, this, &TMainForm::CancelClick);
  connect(progressTimer_, &QTimer::timeout, this, &TMainForm::PollBackgroundWork);
  connect(View, &TPictureView::DrawFailed, this, [](const std::string& message) { ShowMessage(message, AppTitle); });
  connect(SeedForm, &TWholeNumberForm::NumberChosen, this,
          [this](uint64_t seed) { ChooseSeed(static_cast<uint32_t>(seed)); });
  connect(SamplesForm, &TWholeNumberForm::NumberChosen, this,
          [this](uint64_t samples) { runSamples_ = static_cast<int>(samples); });

  player_ = new TPlayer(Settings->PlayButton, Actions.PlayPause, Actions.Speeds, this);
  connect(player_, &TPlayer::Tick, this, &TMainForm::PlayTick);
  ConnectMenus();
  Shapes = new TShapeMenu(Actions, this, [this](const TRunShape& shape) { return ApplyShape(shape); }, this);
  Lessons = new TLessonMenu(
      Actions.File, Actions.SaveData, prefs_,
      [this](const TLesson& lesson, const QString& path) { OpenLesson(lesson, QFileInfo(path).fileName()); },
      [this] { return CurrentLesson(); }, this);
  Populations = new TPopulationMenu(
      Actions.File, Lessons->SaveAction, Actions.Edit,
      [this](std::shared_ptr<const TPopulation> population, const QString& source) {
        OpenPopulation(std::move(population), source);
      },
      this);
  setAcceptDrops(true);
  ApplyPreferences();
  SetTabOrder();
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
  // Holding the slider pauses Play; letting go resumes it.
  connect(Bar->IterationSlider, &QSlider::sliderPressed, this, [this] {
    resumePlay_ = Playing();
    StopPlay();
  });
  connect(Bar->IterationSlider, &QSlider::sliderReleased, this, [this] {
    if (std::exchange(resumePlay_, false)) PlayPauseClick();
  });
  if (!CanCopyImage()) RefuseCopyPicture();
  ShowRunControls(false);
  setMinimumSize(MinimumWidth, std::max(MinimumHeight, minimumSizeHint().height()));
  move(StartLeft, StartTop);
  resize(Bevel + Settings->width() + StartImageWidth + Bevel,
         Menus->sizeHint().height() + Bevel + StartImageHeight + Bevel + Bar->height());
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectMenus() {
  const TMainActions& a = Actions;
  connect(a.SaveData, &QAction::triggered, this, &TMainForm::SaveDataClick);
  connect(a.SavePicture, &QAction::triggered, this, &TMainForm::SavePictureClick);
  connect(a.Exit, &QAction::triggered, this, &QWidget::close);
  connect(a.CopyData, &QAction::triggered, this, &TMainForm::CopyDataClick);
  connect(a.CopyPicture, &QAction::triggered, this, &TMainForm::CopyPictureClick);
  for (QAction* option : {a.Statistics, a.NormalCurve, a.PopulationCurve, a.Caption})
    connect(option, &QAction::triggered, this, &TMainForm::ViewOptionChanged);
  connect(a.ZoomIn, &QAction::triggered, this, [this] { View->ZoomIn(), ZoomChanged(); });
  connect(a.ZoomOut, &QAction::triggered, this, [this] { View->ZoomOut(), ZoomChanged(); });
  connect(a.ActualSize, &QAction::triggered, this, [this] { View->ActualSize(), ZoomChanged(); });
  connect(a.PlayPause, &QAction::triggered, this, &TMainForm::PlayPauseClick);
  connect(a.Samples, &QAction::triggered, this, [this] { SamplesForm->ShowWith(runSamples_); });
  connect(a.SetSeed, &QAction::triggered, this,
          [this] { SeedForm->ShowWith(chosenSeed_.value_or(session_.StreamState())); });
  connect(a.HowToUse, &QAction::triggered, this, &TMainForm::HowToUseClick);
  connect(a.About, &QAction::triggered, this, &TMainForm::AboutClick);
}

void TMainForm::ApplyPreferences() {
  ShowPreferences(prefs_, Actions);
  ViewOptionChanged();
  while (View->ZoomPercent() < prefs_.ZoomPercent && View->CanZoomIn()) View->ZoomIn();
  ZoomChanged();
}

void TMainForm::StorePreferences() {
  TakePreferences(prefs_, Actions);
  prefs_.ZoomPercent = View->ZoomPercent();
  prefs_.Geometry = saveGeometry();
  SavePreferences(prefs_);
}

void TMainForm::SetTabOrder() {
  // Top to bottom as the screen shows them: the distribution, its parameters,
  // then the bottom bar from left to right, then Play.
  QList<QWidget*> chain = {static_cast<QWidget*>(Settings->KindList)};
  for (int slot : ParamSlots) chain.append(Settings->ParamField(slot));
  for (QWidget* control : std::initializer_list<QWidget*>{Bar->ObservationsField, Bar->BinsField, Bar->MeanBinsField,
                                                          Bar->ResetButton, Bar->IterationSlider, Settings->PlayButton})
    chain.append(control);
  for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

void TMainForm::ResetClick() {
  StopPlay();
  CancelClick();
  TSettingsText text;
  Settings->ReadTexts(text);
  Bar->ReadTexts(text);
  TSettingsCheck check = CheckSettings(text, DecimalSeparator());
  check.Settings.Shape = Shapes->Shape();
  if (const std::optional<TSettingProblem> problem = ShapeProblem(check.Settings)) check.Problem = *problem;
  if (!check.Ok()) {
    ShowMessage(check.Problem.Message, check.Problem.Caption);
    FocusField(check.Problem);
    return;
  }
  Settings->ShowCanonical(check.Settings);
  Bar->ShowCanonical(check.Settings);
  check.Settings.Samples = runSamples_;
  check.Settings.Seed = chosenSeed_;
  chosenSeed_.reset();
  StartRun(check.Settings);
}

bool TMainForm::StartRun(const TRunSettings& settings) {
  std::string drawError;
  try {
    session_.Reset(settings);
    View->SetRun(&session_.Run());
    drawError = View->Redraw();
  } catch (...) {
    drawError = ResetErrorText;
  }
  if (!drawError.empty()) {
    // Nothing of the old run nor of the failed one may stay on screen or step.
    session_.Clear();
    View->SetRun(nullptr);
    View->Redraw();
    ShowRunControls(false);
    ShowMessage(ResetErrorText, "Error");
    return false;
  }
  ShowRunControls(true);
  Settings->ShowLegend(settings.Shape);
  Bar->ShowIteration(1, session_.Run().Iterations());
  return true;
}

std::string TMainForm::ApplyShape(const TRunShape& shape) {
  if (!session_.Ready()) return {};
  TRunSettings settings = session_.Settings();
  settings.Shape = shape;
  if (const std::optional<TSettingProblem> problem = ShapeProblem(settings)) return problem->Message;
  CancelClick();
  try {
    session_.Reshape(shape);
  } catch (const EArithError& e) {
    // A sample whose statistic overflows (the variance of huge values).
    return std::string("The statistic cannot be shown for every sample: ") + e.what() + ".";
  } catch (const std::exception& e) {
    return e.what();
  }
  ShowRunAtWanted();
  Settings->ShowLegend(shape);
  // The shape is in force even when the picture fails to draw.
  if (const std::string error = View->Redraw(); !error.empty()) ShowMessage(error, AppTitle);
  return {};
}

void TMainForm::OpenPopulation(std::shared_ptr<const TPopulation> population, const QString& source) {
  Settings->SetPopulation(std::move(population), source);
  Settings->SetKind(dtData);
  ResetClick();
}

void TMainForm::OpenLesson(const TLesson& lesson, const QString& source) {
  StopPlay();
  CancelClick();
  // A lesson of another kind leaves the population opened before as it was.
  if (lesson.Settings.Population) Settings->SetPopulation(lesson.Settings.Population, source);
  Settings->ShowSettings(lesson.Settings);
  Bar->ShowSettings(lesson.Settings);
  runSamples_ = lesson.Settings.Samples;
  chosenSeed_.reset();
  Shapes->Show(lesson.Settings.Shape);
  prefs_.TakeLessonView(lesson);
  ApplyPreferences();
  if (!StartRun(lesson.Settings)) return;
  const int shown = lesson.ShownIteration();
  Bar->ShowIteration(shown, session_.Run().Iterations());
  OnIterationChosen(shown);
}

std::optional<TLesson> TMainForm::CurrentLesson() const {
  if (!session_.Ready()) return std::nullopt;
  TPreferences now = prefs_;
  TakePreferences(now, Actions);
  now.ZoomPercent = View->ZoomPercent();
  TLesson lesson = now.AsLessonView();
  lesson.Settings = session_.Settings();
  lesson.Iteration = session_.Wanted();
  return lesson;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  if (IsLessonFile(path))
    Lessons->Open(path);
  else
    Populations->Open(path);
}

QString TMainForm::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QString path = data->urls().first().toLocalFile();
  return IsLessonFile(path) || TPopulationMenu::IsPopulationFile(path) ? path : QString();
}

void TMainForm::FocusField(const TSettingProblem& problem) {
  QLineEdit* field =
      problem.Field == TSettingField::Param ? Settings->ParamField(problem.Slot) : Bar->Field(problem.Field);
  if (!field || !field->isEnabled()) return;
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void TMainForm::ShowRunControls(bool ready) {
  Bar->SetRunEnabled(ready);
  Settings->PlayButton->setEnabled(ready);
  for (QAction* action : {Actions.PlayPause, Actions.CopyData, Actions.SaveData, Actions.CopyPicture,
                          Actions.SavePicture, Lessons->SaveAction})
    action->setEnabled(ready);
  if (copyPictureRefused_) Actions.CopyPicture->setEnabled(false);
}

void TMainForm::OnIterationChosen(int k) {
  TSession::TStep step = TSession::TStep::Unchanged;
  try {
    step = session_.GoTo(k);
  } catch (const std::exception& e) {
    StopPlay();
    // The picture still shows the last good iteration; so must the controls.
    ShowRunAtWanted();
    ShowMessage(e.what(), AppTitle);
    return;
  }
  if (step == TSession::TStep::Running) ShowProgress();
  if (step == TSession::TStep::Shown) RedrawStep();
}

void TMainForm::ShowRunAtWanted() {
  if (session_.Ready()) Bar->ShowIteration(session_.Wanted(), session_.Run().Iterations());
}

void TMainForm::RedrawStep() {
  if (closed_) return;
  if (const std::string error = View->RedrawStep(); !error.empty()) ShowMessage(error, AppTitle);
}

void TMainForm::ViewOptionChanged() {
  TPictureOptions options;
  options.Statistics = Actions.Statistics->isChecked();
  options.NormalCurve = Actions.NormalCurve->isChecked();
  options.PopulationCurve = Actions.PopulationCurve->isChecked();
  options.Caption = Actions.Caption->isChecked();
  View->SetOptions(options);
}

void TMainForm::ZoomChanged() {
  Actions.ZoomIn->setEnabled(View->CanZoomIn());
  Actions.ZoomOut->setEnabled(View->CanZoomOut());
}

void TMainForm::PlayPauseClick() {
  if (Playing()) {
    StopPlay();
    return;
  }
  if (!session_.Ready()) return;
  if (session_.Wanted() >= session_.Run().Iterations()) {
    Bar->ShowIteration(1, session_.Run().Iterations());
    OnIterationChosen(1);
  }
  player_->Next();
}

void TMainForm::PlayTick() {
  const int next = session_.Wanted() + 1;
  if (!session_.Ready() || next > session_.Run().Iterations()) {
    StopPlay();
    return;
  }
  Bar->ShowIteration(next, session_.Run().Iterations());
  OnIterationChosen(next);
  // Single-shot: a message box of a failed step must not see further ticks.
  if (session_.Wanted() != next || next >= session_.Run().Iterations()) {
    StopPlay();
    return;
  }
  player_->Next();
}

bool TMainForm::Playing() const { return player_->Playing(); }

void TMainForm::StopPlay() { player_->Stop(); }

void TMainForm::ShowProgress() {
  Progress->Start(session_.Saving() ? QStringLiteral("Saving data\u2026") : QStringLiteral("Drawing samples\u2026"));
  progressTimer_->start();
}

void TMainForm::HideProgress() {
  progressTimer_->stop();
  Progress->hide();
}

void TMainForm::PollBackgroundWork() {
  Progress->SetProgress(session_.Progress());
  ShowReport(session_.Poll());
}

void TMainForm::FinishBackgroundWork() { ShowReport(session_.Finish()); }

void TMainForm::ShowReport(const TSessionReport& report) {
  if (!session_.Busy()) HideProgress();
  if (report.StepFinished) {
    ShowRunAtWanted();
    RedrawStep();
  }
  if (!report.SavedPath.empty()) DeliverSavedFile(report.SavedPath);
  if (!report.Error.empty()) {
    StopPlay();
    ShowMessage(report.Error, AppTitle);
  }
}

void TMainForm::CancelClick() {
  if (!session_.Busy()) return;
  session_.Cancel();
  ShowRunAtWanted();
  HideProgress();
}

void TMainForm::CopyDataClick() {
  if (!session_.Ready()) return;
  CopyText(QString::fromStdString(session_.DataText(DecimalSeparator(), MaxClipboardDataBytes)));
}

void TMainForm::SaveDataClick() {
  if (!session_.Ready() || session_.Saving()) return;
  if (const size_t bound = RunDataSizeBound(session_.Run(), session_.Run().CurrentIter());
      !FilesPersist && bound > MaxPageFileBytes) {
    ShowMessage("In the browser Save Data writes at most " + std::to_string(MaxPageFileBytes >> 20) +
                    " MB; the data up to this sample may take " + std::to_string((bound >> 20) + 1) +
                    " MB. Save from an earlier sample, or Copy Data for the means alone.",
                AppTitle);
    return;
  }
  const std::string path = AskSaveFileName("Save Data", "samplora-data.tsv", "Tab-separated text (*.tsv *.txt)");
  if (path.empty()) return;
  if (const std::string error = session_.Save(path, DecimalSeparator()); !error.empty())
    ShowMessage(error, AppTitle);
  else if (session_.Saving())
    ShowProgress();
  else
    DeliverSavedFile(path);
}

void TMainForm::CopyPictureClick() {
  if (!session_.Ready()) return;
  CopyImage(View->ExportPicture(), [this](const std::string& reason) {
    RefuseCopyPicture();
    ShowMessage("The browser did not copy the picture (" + reason +
                    "). Save Picture puts it among your downloads instead.",
                AppTitle);
  });
}

void TMainForm::RefuseCopyPicture() {
  copyPictureRefused_ = true;
  Actions.CopyPicture->setText(QStringLiteral("Copy Picture (the browser refuses: use Save Picture)"));
  Actions.CopyPicture->setEnabled(false);
}

void TMainForm::SavePictureClick() {
  if (!session_.Ready()) return;
  const std::string path = AskSaveFileName("Save Picture", "samplora.png", "PNG image (*.png)");
  if (path.empty()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  const std::string error = View->ExportPicture().save(&buffer, "PNG")
                                ? WriteFileAtomically(path, std::string_view(png.constData(), size_t(png.size())))
                                : std::string("The picture could not be encoded as PNG.");
  if (!error.empty())
    ShowMessage(SaveErrorText(path, error), AppTitle);
  else
    DeliverSavedFile(path);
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

void TMainForm::AboutClick() {
  if (!AboutForm) return;
  AboutForm->show();
  AboutForm->raise();
  AboutForm->activateWindow();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    // A focused button keeps its own Enter; everywhere else Enter is Reset.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    (button && button->isEnabled() ? button : Bar->ResetButton)->click();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && session_.Busy()) {
    CancelClick();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (session_.Busy()) {
    const char* question = session_.Saving() ? "A save is still running. Stop it and quit?"
                                             : "Samples are still being drawn. Stop and quit?";
    if (!AskQuestion(question, AppTitle)) {
      event->ignore();
      return;
    }
    CancelClick();  // a stopped save leaves no file
  }
  closed_ = true;
  StopPlay();
  StorePreferences();
  QWidget::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::PlaceOnScreen() {
  if (prefs_.Geometry.isEmpty() || !restoreGeometry(prefs_.Geometry)) PlaceFirstWindow(this);
}
