/*
 * Lays out the bottom bar and carries values between its controls and the caller. ReadTexts hands
 * out the typed fields as raw text and ShowCanonical writes them back; neither checks them. The
 * slider works both ways: ShowIteration sets it and the number beside it, while a user's move
 * updates the number and then emits IterationChosen. ShowStatisticBins renames the third field and
 * keeps Alt+M working, through the label's underlined letter or a separate shortcut.
 */
#include "ui/RunBar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "picture/RunLegend.h"
#include "platform/TextConv.h"
#include "sim/TRun.h"
#include "ui/widgets/TTrackBar.h"

namespace {

constexpr int BarHeight = 39;
constexpr int FieldWidth = 41;
constexpr int FieldHeight = 21;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int SmallestSliderWidth = 100;  // on the narrowest window with 100000 samples
constexpr int LabelGap = 5;   // between a label and its field
constexpr int GroupGap = 10;  // between a field and the next label

QLineEdit* MakeField(QWidget* parent, const char* name, const char* description) {
  auto* field = new QLineEdit(QStringLiteral("10"), parent);
  field->setFixedSize(FieldWidth, FieldHeight);
  field->setAccessibleName(QString::fromLatin1(name));
  field->setAccessibleDescription(QString::fromLatin1(description));
  return field;
}

}  // namespace

TRunBar::TRunBar(QWidget* parent) : TPanel(parent) {
  setFixedHeight(BarHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(13, 0, 8, 0);
  row->setSpacing(0);
  const auto labelled = [&](const QString& caption, QLineEdit* field) {
    auto* label = new QLabel(caption, this);
    // Kept because ShowStatisticBins rewrites this caption later. The fields must exist before the
    // first call, as both this comparison and the buddy use them.
    if (field == MeanBinsField) MeanBinsLabel = label;
    // The buddy receives the focus when the caption's underlined letter is pressed with Alt.
    label->setBuddy(field);
    row->addWidget(label);
    row->addSpacing(LabelGap);
    row->addWidget(field);
    row->addSpacing(GroupGap);
  };
  ObservationsField =
      MakeField(this, "Number of observations", "Values in each sample, a whole number from 1 to 1000");
  BinsField = MakeField(this, "Number of bins", "Bins of the individual and cumulative histograms, 1 to 50");
  MeanBinsField = MakeField(this, "Number of x-mean bins", "Bins of the histogram of sample means, 1 to 50");
  labelled(QStringLiteral("# &Observations"), ObservationsField);
  labelled(QStringLiteral("# &Bins"), BinsField);
  labelled(QStringLiteral("# x-&Mean Bins"), MeanBinsField);
  row->addSpacing(4);

  ResetButton = new QPushButton(QStringLiteral("&Reset"), this);
  ResetButton->setFixedSize(ButtonWidth, ButtonHeight);
  ResetButton->setDefault(true);  // drawn as the button Enter presses
  ResetButton->setAccessibleDescription(
      QStringLiteral("Starts a new run from the settings; Enter in any field does the same"));
  row->addWidget(ResetButton);
  row->addSpacing(20);

  IterationCaption = new QLabel(QStringLiteral("&Iteration #"), this);
  IterationNumber = new QLabel(QStringLiteral("1"), this);
  IterationNumber->setAccessibleName(QStringLiteral("Iteration shown"));
  IterationSlider = new TTrackBar(this);
  IterationSlider->setRange(1, MaxIterations);
  IterationSlider->setSingleStep(1);
  IterationSlider->setPageStep(1);
  IterationSlider->setMinimumWidth(SmallestSliderWidth);
  IterationSlider->setFixedHeight(ButtonHeight);
  IterationSlider->setAccessibleName(QStringLiteral("Iteration"));
  IterationSlider->setAccessibleDescription(
      QStringLiteral("The sample shown; arrow keys step one sample, Home and End jump to the first and last"));
  IterationCaption->setBuddy(IterationSlider);
  row->addWidget(IterationCaption);
  row->addSpacing(LabelGap);
  row->addWidget(IterationNumber);
  row->addSpacing(4);
  // The stretch of 1 gives the slider the width that the other controls leave.
  row->addWidget(IterationSlider, 1);
  FitIterationNumber(MaxIterations);
  // The number is set before the signal goes out, so a receiver that calls ShowIteration directly
  // has the last word on it.
  connect(IterationSlider, &TTrackBar::Change, this, [this] {
    IterationNumber->setText(QString::fromStdString(IntToStr(IterationSlider->value())));
    emit IterationChosen(IterationSlider->value());
  });
  SetRunEnabled(false);
}

// Fills these three members and leaves the rest of `text` as it was.
void TRunBar::ReadTexts(TSettingsText& text) const {
  text.Observations = ObservationsField->text().toStdString();
  text.Bins = BinsField->text().toStdString();
  text.MeanBins = MeanBinsField->text().toStdString();
}

// Field gives null for other settings and its result is used unchecked, so the list must keep to
// the settings it maps.
void TRunBar::ShowCanonical(const TRunSettings& settings) {
  for (TSettingField field : {TSettingField::Observations, TSettingField::Bins, TSettingField::MeanBins})
    Field(field)->setText(QString::fromStdString(FieldText(settings, field, 0, DecimalSeparator())));
}

QLineEdit* TRunBar::Field(TSettingField field) const {
  switch (field) {
    case TSettingField::Observations:
      return ObservationsField;
    case TSettingField::Bins:
      return BinsField;
    case TSettingField::MeanBins:
      return MeanBinsField;
    default:
      return nullptr;
  }
}

void TRunBar::ShowIteration(int k, int last) {
  // The maximum goes first, since a Qt slider holds its value within its range: with an old
  // maximum of 100, a k of 500 would end up as 100.
  if (IterationSlider->maximum() != last) {
    IterationSlider->setMaximum(last);
    FitIterationNumber(last);
  }
  IterationSlider->setValue(k);
  IterationNumber->setText(QString::fromStdString(IntToStr(k)));
}

void TRunBar::SetRunEnabled(bool enabled) {
  // The casts give the braced list a single element type, without which the loop does not compile.
  for (QWidget* control : {static_cast<QWidget*>(IterationCaption), static_cast<QWidget*>(IterationNumber),
                           static_cast<QWidget*>(IterationSlider)})
    control->setEnabled(enabled);
}

void TRunBar::ShowStatisticBins(TStatistic statistic) {
  const QString name = QString::fromStdString(StatisticBinsLabel(statistic));
  QString caption = name;
  // The M the field has always been reached by: the mean's "x-&Mean", else
  // the first M of the name, else a shortcut of its own.
  const qsizetype m = statistic == TStatistic::Mean ? name.indexOf(u"Mean") : name.indexOf(u'm', 0, Qt::CaseInsensitive);
  // For a name like "# x-Mean Bins", m is 4 and the caption becomes "# x-&Mean Bins".
  if (m >= 0) caption.insert(m, u'&');
  MeanBinsLabel->setText(caption);
  // Made at the first call and kept; later calls just switch it on or off.
  if (!meanBinsKey_) {
    meanBinsKey_ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_M), this);
    meanBinsKey_->setContext(Qt::WindowShortcut);
    connect(meanBinsKey_, &QShortcut::activated, this, [this] {
      MeanBinsField->setFocus(Qt::ShortcutFocusReason);
      MeanBinsField->selectAll();
    });
  }
  // Off while the caption has its own Alt+M: Qt treats one key with two active shortcuts as
  // ambiguous and would not activate this one normally.
  meanBinsKey_->setEnabled(m < 0);
  // "# x-Mean Bins" is read out as "Number of x-mean bins", the wording the constructor starts
  // with.
  QString description = name.mid(2);  // without "# "
  MeanBinsField->setAccessibleName(tr("Number of %1").arg(description.toLower()));
}

// Measures `last` alone, which is enough where digits are equally wide, as no smaller number has
// more of them.
void TRunBar::FitIterationNumber(int last) {
  // Room for the largest number, so the slider never covers digits.
  IterationNumber->setFixedWidth(QFontMetrics(IterationNumber->font()).horizontalAdvance(
                                     QString::fromStdString(IntToStr(last))) + 2);
}
