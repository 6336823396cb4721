#include "ui/MainF.h"

#include <QAction>
#include <QComboBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/EArithError.h"
#include "platform/Random.h"
#include "platform/TextConv.h"
#include "lesson/LessonFile.h"
#include "ui/ExportMenu.h"
#include "ui/HelpMenu.h"
#include "ui/LessonMenu.h"
#include "ui/MainMenus.h"
#include "ui/NextRunMenu.h"
#include "ui/PictureView.h"
#include "ui/Player.h"
#include "ui/PopulationMenu.h"
#include "ui/ProgressOverlay.h"
#include "ui/RunBar.h"
#include "ui/SettingsPanel.h"
#include "ui/ShapeMenu.h"
#include "ui/ViewMenu.h"
#include "ui/WindowPlacement.h"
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

// Ignores case, so a name with its extension in capitals counts as well.
bool IsLessonFile(const QString& path) {
  return path.endsWith(QString::fromLatin1(LessonExtension), Qt::CaseInsensitive);
}

// Randomize leaves its result in the global RandSeed, so it has to be called before the read.
uint32_t ClockSeed() {
  Randomize();
  return RandSeed;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), session_(ClockSeed()) {
  setWindowTitle(QString::fromLatin1(AppTitle));
  setFont(WindowFont(11));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  menus_ = new QMenuBar(this);
  menus_->setNativeMenuBar(false);
  actions_ = BuildMainMenus(menus_);
  column->setMenuBar(menus_);

  auto* middle = new TPanel(this);
  middle->SetColor(Qt::white);
  auto* grid = new QGridLayout(middle);
  grid->setContentsMargins(Bevel, Bevel, Bevel, Bevel);
  grid->setSpacing(0);
  settings_ = new TSettingsPanel(middle);
  view_ = new TPictureView(middle);
  view_->setMinimumSize(1, 1);
  grid->addWidget(settings_, 0, 0);
  grid->addWidget(view_, 0, 1);
  grid->setColumnStretch(1, 1);
  // Created after the picture, so they stand on top of it.
  progress_ = new TProgressOverlay(middle);
  grid->addWidget(progress_, 0, 1, Qt::AlignRight | Qt::AlignBottom);
  column->addWidget(middle, 1);

  bar_ = new TRunBar(this);
  column->addWidget(bar_);

  connect(bar_->ResetButton, &QPushButton::clicked, this, &TMainForm::ResetClick);
  connect(bar_, &TRunBar::IterationChosen, this, &TMainForm::OnIterationChosen);
  connect(settings_->PlayButton, &QPushButton::clicked, this, &TMainForm::PlayPauseClick);
  connect(progress_->CancelButton, &QPushButton::clicked, this, &TMainForm::CancelClick);
  connect(progress_, &TProgressOverlay::Poll, this, &TMainForm::PollBackgroundWork);
  connect(view_, &TPictureView::DrawFailed, this, [](const std::string& message) { ShowMessage(message, AppTitle); });

  player_ = new TPlayer(settings_->PlayButton, actions_.PlayPause, actions_.Speeds, this);
  connect(player_, &TPlayer::Tick, this, &TMainForm::PlayTick);
  ConnectMenus();
  setAcceptDrops(true);
  ApplyPreferences();
  SetTabOrder();
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
  // Holding the slider pauses Play; letting go resumes it.
  connect(bar_->IterationSlider, &QSlider::sliderPressed, this, [this] {
    resumePlay_ = Playing();
    StopPlay();
  });
  connect(bar_->IterationSlider, &QSlider::sliderReleased, this, [this] {
    if (std::exchange(resumePlay_, false)) PlayPauseClick();
  });
  ShowRunControls(false);
  setMinimumSize(MinimumWidth, std::max(MinimumHeight, minimumSizeHint().height()));
  move(StartLeft, StartTop);
  resize(Bevel + settings_->width() + StartImageWidth + Bevel,
         menus_->sizeHint().height() + Bevel + StartImageHeight + Bevel + bar_->height());
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectMenus() {
  connect(actions_.Exit, &QAction::triggered, this, &QWidget::close);
  connect(actions_.PlayPause, &QAction::triggered, this, &TMainForm::PlayPauseClick);
  exports_ = new TExportMenu(
      actions_, session_, [this] { return view_->ExportPicture(); }, [this] { ShowProgress(); }, this);
  viewMenu_ = new TViewMenu(actions_, view_, this);
  viewMenu_->SetPresentationHides({menus_, settings_, bar_});
  nextRun_ = new TNextRunMenu(
      actions_, this, [this] { return session_.Ready() ? session_.Run().Seed() : session_.StreamState(); }, this);
  help_ = new THelpMenu(actions_, this, this);
  shapes_ = new TShapeMenu(actions_, this, [this](const TRunShape& shape) { return ApplyShape(shape); }, this);
  lessons_ = new TLessonMenu(
      actions_.File, actions_.SaveData, prefs_,
      [this](const TLesson& lesson, const QString& path) { OpenLesson(lesson, QFileInfo(path).fileName()); },
      [this] { return CurrentLesson(); }, this);
  populations_ = new TPopulationMenu(
      actions_.File, lessons_->SaveAction, actions_.Edit,
      [this](std::shared_ptr<const TPopulation> population, const QString& source) {
        OpenPopulation(std::move(population), source);
      },
      this);
}

void TMainForm::ChooseSeed(uint32_t seed) { nextRun_->ChooseSeed(seed); }

const std::optional<uint32_t>& TMainForm::ChosenSeed() const { return nextRun_->ChosenSeed(); }

void TMainForm::ApplyPreferences() {
  ShowPreferences(prefs_, actions_);
  viewMenu_->ShowOptions();
  viewMenu_->ZoomTo(prefs_.ZoomPercent);
}

void TMainForm::StorePreferences() {
  TakePreferences(prefs_, actions_);
  prefs_.ZoomPercent = view_->ZoomPercent();
  // The place to come back to is the window's own, not the full screen.
  viewMenu_->SetFullScreen(false);
  prefs_.Geometry = saveGeometry();
  if (const QString problem = SavePreferences(prefs_); !problem.isEmpty()) ShowMessage(problem.toStdString(), AppTitle);
}

void TMainForm::SetTabOrder() {
  // Top to bottom as the screen shows them: the distribution, its parameters,
  // then the bottom bar from left to right, then Play.
  QList<QWidget*> chain = {static_cast<QWidget*>(settings_->KindList)};
  for (int slot : ParamSlots) chain.append(settings_->ParamField(slot));
  for (QWidget* control : std::initializer_list<QWidget*>{bar_->ObservationsField, bar_->BinsField, bar_->MeanBinsField,
                                                          bar_->ResetButton, bar_->IterationSlider, settings_->PlayButton})
    chain.append(control);
  for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

void TMainForm::ResetClick() {
  StopPlay();
  // A shape still being counted for the old run is the new run's.
  const TRunShape chosen = shapes_->Shape();
  CancelClick();
  shapes_->Show(chosen);
  TSettingsText text;
  settings_->ReadTexts(text);
  bar_->ReadTexts(text);
  TSettingsCheck check = CheckSettings(text, DecimalSeparator());
  check.Settings.Shape = shapes_->Shape();
  if (const std::optional<TSettingProblem> problem = ShapeProblem(check.Settings)) check.Problem = *problem;
  if (!check.Ok()) {
    ShowMessage(check.Problem.Message, check.Problem.Caption);
    FocusField(check.Problem);
    return;
  }
  settings_->ShowCanonical(check.Settings);
  bar_->ShowCanonical(check.Settings);
  check.Settings.Samples = nextRun_->Samples();
  check.Settings.Seed = nextRun_->TakeSeed();
  // The keys after a Reset are meant for the new run (End, Page Down), not
  // for the field or list that had the focus: once it is there.
  if (!StartRun(check.Settings)) return;
  if (session_.Resetting())
    focusAfterReset_ = true;
  else
    bar_->IterationSlider->setFocus();
}

bool TMainForm::StartRun(const TRunSettings& settings) {
  TSession::TStep step = TSession::TStep::Shown;
  try {
    step = session_.StartReset(settings);
  } catch (...) {
    FailRun();
    return false;
  }
  if (step == TSession::TStep::Running) {
    // Theory's law is worked out off the window's thread: no run, and so no
    // wrong picture or curve, until it is.
    view_->SetRun(nullptr, TPictureView::WorkingHint);
    view_->Redraw();
    ShowRunControls(false);
    // The fields show the settings being started: so do the legend and the bins' name.
    settings_->ShowLegend(settings.Shape);
    bar_->ShowStatisticBins(settings.Shape.Statistic);
    ShowProgress();
    return true;
  }
  return ShowNewRun();
}

bool TMainForm::ShowNewRun() {
  std::string drawError;
  try {
    view_->SetRun(&session_.Run());
    drawError = view_->Redraw();
  } catch (...) {
    drawError = ResetErrorText;
  }
  if (!drawError.empty()) {
    FailRun();
    return false;
  }
  const TRunSettings& settings = session_.Settings();
  ShowRunControls(true);
  shapes_->AllowWholeNumberBins(IsDiscreteKind(settings.Kind));
  settings_->ShowLegend(settings.Shape);
  bar_->ShowStatisticBins(settings.Shape.Statistic);
  bar_->ShowIteration(session_.Wanted(), session_.Run().Iterations());
  return true;
}

void TMainForm::FailRun() {
  // Nothing of the old run nor of the failed one may stay on screen or step.
  session_.Clear();
  view_->SetRun(nullptr);
  view_->Redraw();
  ShowRunControls(false);
  shapes_->AllowWholeNumberBins(true);
  ShowMessage(ResetErrorText, "Error");
}

void TMainForm::EndReset(const TSessionReport& report) {
  if (report.ResetError) {
    StopPlay();
    FailRun();
    return;
  }
  if (!ShowNewRun()) return;
  if (std::exchange(focusAfterReset_, false)) bar_->IterationSlider->setFocus();
  // A shape chosen while the law was worked out is the run's.
  if (const TRunShape chosen = shapes_->Shape(); chosen != session_.Settings().Shape) {
    if (const std::string refusal = ApplyShape(chosen); !refusal.empty()) {
      shapes_->Show(session_.Settings().Shape);
      ShowMessage(refusal, "Error");
    }
  }
}

std::string TMainForm::ApplyShape(const TRunShape& shape) {
  if (!session_.Ready()) return {};
  TRunSettings settings = session_.Settings();
  settings.Shape = shape;
  if (const std::optional<TSettingProblem> problem = ShapeProblem(settings)) return problem->Message;
  CancelClick();
  TSession::TStep step = TSession::TStep::Unchanged;
  try {
    step = session_.Reshape(shape);
  } catch (...) {
    return ShapeErrorText(std::current_exception());
  }
  // Counted again in the background, the run keeps its old shape on screen
  // until the new one is whole; the menu shows the choice meanwhile.
  if (step == TSession::TStep::Running)
    ShowProgress();
  else
    ShowReshaped();
  return {};
}

std::string TMainForm::ShapeErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EArithError& e) {
    // A sample whose statistic overflows (the variance of huge values).
    return std::string("The statistic cannot be shown for every sample: ") + e.what() + ".";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return ResetErrorText;
  }
}

void TMainForm::ShowReshaped() {
  ShowRunAtWanted();
  settings_->ShowLegend(session_.Settings().Shape);
  bar_->ShowStatisticBins(session_.Settings().Shape.Statistic);
  // The shape is in force even when the picture fails to draw.
  if (const std::string error = view_->Redraw(); !error.empty()) ShowMessage(error, AppTitle);
}

void TMainForm::OpenPopulation(std::shared_ptr<const TPopulation> population, const QString& source) {
  settings_->SetPopulation(std::move(population), source);
  settings_->SetKind(dtData);
  ResetClick();
}

void TMainForm::SetPopulationColumn(const QString& column) { populations_->SetColumn(column); }

void TMainForm::OpenLesson(const TLesson& lesson, const QString& source) {
  StopPlay();
  CancelClick();
  // A lesson of another kind leaves the population opened before as it was.
  if (lesson.Settings.Population) settings_->SetPopulation(lesson.Settings.Population, source);
  settings_->ShowSettings(lesson.Settings);
  bar_->ShowSettings(lesson.Settings);
  nextRun_->ShowLesson(lesson.Settings.Samples);
  shapes_->Show(lesson.Settings.Shape);
  prefs_.TakeLessonView(lesson);
  ApplyPreferences();
  if (!StartRun(lesson.Settings)) return;
  const int shown = lesson.ShownIteration();
  // While theory's law is worked out, the session keeps the sample to show.
  if (session_.Ready()) bar_->ShowIteration(shown, session_.Run().Iterations());
  OnIterationChosen(shown);
}

std::optional<TLesson> TMainForm::CurrentLesson() const {
  if (!session_.Ready()) return std::nullopt;
  TPreferences now = prefs_;
  TakePreferences(now, actions_);
  now.ZoomPercent = view_->ZoomPercent();
  TLesson lesson = now.AsLessonView();
  lesson.Settings = session_.Settings();
  lesson.Iteration = session_.Wanted();
  return lesson;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop unless the drag was accepted here, so other files are turned away while
  // still being dragged.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  if (IsLessonFile(path))
    lessons_->Open(path);
  else
    populations_->Open(path);
}

// Looks at the first URL only. One that is not a local file gives an empty path, which the callers
// treat as nothing to open.
QString TMainForm::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QString path = data->urls().first().toLocalFile();
  return IsLessonFile(path) || TPopulationMenu::IsPopulationFile(path) ? path : QString();
}

void TMainForm::FocusField(const TSettingProblem& problem) {
  QLineEdit* field =
      problem.Field == TSettingField::Param ? settings_->ParamField(problem.Slot) : bar_->Field(problem.Field);
  if (!field || !field->isEnabled()) return;
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void TMainForm::ShowRunControls(bool ready) {
  bar_->SetRunEnabled(ready);
  settings_->PlayButton->setEnabled(ready);
  actions_.PlayPause->setEnabled(ready);
  lessons_->SaveAction->setEnabled(ready);
  exports_->ShowRun(ready);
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
  if (step == TSession::TStep::Running && !session_.Resetting()) ShowProgress();
  if (step == TSession::TStep::Shown) RedrawStep();
}

void TMainForm::ShowRunAtWanted() {
  if (session_.Ready()) bar_->ShowIteration(session_.Wanted(), session_.Run().Iterations());
}

void TMainForm::RedrawStep() {
  if (closed_) return;
  if (const std::string error = view_->RedrawStep(); !error.empty()) ShowMessage(error, AppTitle);
}

void TMainForm::PlayPauseClick() {
  if (Playing()) {
    StopPlay();
    return;
  }
  if (!session_.Ready()) return;
  if (session_.Wanted() >= session_.Run().Iterations()) {
    bar_->ShowIteration(1, session_.Run().Iterations());
    OnIterationChosen(1);
  }
  player_->Next();
}

void TMainForm::PlayTick(int samples) {
  if (!session_.Ready() || session_.Wanted() >= session_.Run().Iterations()) {
    StopPlay();
    return;
  }
  // The samples a slow picture let fall due are shown together, in one picture.
  const int next = std::min(session_.Wanted() + std::max(samples, 1), session_.Run().Iterations());
  bar_->ShowIteration(next, session_.Run().Iterations());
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
  progress_->Start(session_.Saving()        ? tr("Saving data\u2026")
                   : session_.Recounting() ? tr("Counting the samples again\u2026")
                   : session_.Resetting()  ? tr("Working out theory\u2026")
                                           : tr("Drawing samples\u2026"));
}

void TMainForm::PollBackgroundWork() {
  progress_->SetProgress(session_.Progress());
  ShowReport(session_.Poll());
}

void TMainForm::FinishBackgroundWork() {
  ShowReport(session_.Finish());
  if (const std::string error = view_->FinishCurve(); !error.empty()) ShowMessage(error, AppTitle);
}

void TMainForm::ShowReport(const TSessionReport& report) {
  if (!session_.Busy())
    progress_->Stop();
  else if (report.ReshapeFinished || report.ResetFinished)
    ShowProgress();  // the recount or Reset went on into a long step
  if (report.ResetFinished) EndReset(report);
  if (report.ReshapeFinished) {
    shapes_->Show(session_.Settings().Shape);
    if (report.ReshapeError) {
      StopPlay();
      ShowMessage(ShapeErrorText(report.ReshapeError), "Error");
    } else {
      ShowReshaped();
    }
  }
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
  const bool recounting = session_.Recounting(), resetting = session_.Resetting();
  session_.Cancel();
  ShowRunAtWanted();
  progress_->Stop();
  // A Reset stopped before its run leaves none, as one that failed.
  if (resetting) {
    focusAfterReset_ = false;
    view_->SetRun(nullptr);
    view_->Redraw();
  }
  // The run kept the shape it had before the choice: so does the menu.
  if (recounting) shapes_->Show(session_.Settings().Shape);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    // A focused button keeps its own Enter; everywhere else Enter is Reset.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    (button && button->isEnabled() ? button : bar_->ResetButton)->click();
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
  // A recount loses nothing: only a save or a long step is worth asking about.
  if (session_.Saving() || session_.Stepping()) {
    const char* question = session_.Saving() ? "A save is still running. Stop it and quit?"
                                             : "Samples are still being drawn. Stop and quit?";
    if (!AskQuestion(question, AppTitle)) {
      event->ignore();
      return;
    }
  }
  CancelClick();  // a stopped save leaves no file
  closed_ = true;
  StopPlay();
  StorePreferences();
  QWidget::closeEvent(event);
}

// Swallows Alt plus a key that reaches a field, so an Alt letter that matches no shortcut types
// nothing. Alt together with Ctrl passes, because Windows reports AltGr as that pair and some
// keyboards need it for ordinary characters.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::PlaceOnScreen() {
  PlaceRestoredWindow(this, prefs_.Geometry);
}
