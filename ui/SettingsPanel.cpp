#include "ui/SettingsPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStackedLayout>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

#include "picture/RunLegend.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "prob/kinds/KindTable.h"
#include "ui/widgets/TComboBox.h"
#include "ui/widgets/TShape.h"
#include "ui/widgets/WindowFont.h"

namespace {

constexpr int PanelWidth = 154;
constexpr int FieldWidth = 41;
constexpr int FieldHeight = 21;
constexpr int ParamFontPixels = 13;
constexpr int SmallestControlFont = 8;  // list and legend shrink no further to fit
// The width of From Data's note: all its page leaves right of the left margin
// the pages keep for the symbols, in a panel PanelWidth wide.
constexpr int PopulationNoteWidth = 100;

const char* const NoPopulationNote = "No population yet: File > Open Population... or Edit > Paste Population.";

// The later kind that owns slot k (k >= FirstLaterSlot: no other kind uses it),
// or -1.
int KindOfSlot(int slot) {
  for (int kind = 0; kind < DistKindCount; ++kind)
    if (UsesSlot(KindTable[kind].ParamSet(), slot)) return kind;
  return -1;
}

// A tool tip that shows `text` as it is: Qt takes a tip that looks like
// markup for markup, and a file's name may look like it.
QString PlainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

}  // namespace

TSettingsPanel::TSettingsPanel(QWidget* parent) : TPanel(parent) {
  setFixedWidth(PanelWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 8, 4, 4);
  column->setSpacing(0);

  auto* kindLabel = new QLabel(QStringLiteral("&Distribution:"), this);
  kindLabel->setIndent(4);
  KindList = new TComboBox(this);
  KindList->setEditable(false);
  KindList->setMaxVisibleItems(9);
  KindList->setFixedHeight(FieldHeight);
  for (const char* text : DistListTexts) KindList->addItem(QString::fromUtf8(text));
  // A kind whose values count in a way its name does not say says so on its entry.
  for (int kind = 0; kind < DistKindCount; ++kind)
    if (const char* help = KindRow(static_cast<TDistType>(kind)).ListHelp)
      KindList->setItemData(kind, QString::fromUtf8(help), Qt::ToolTipRole);
  KindList->setAccessibleName(QStringLiteral("Distribution"));
  KindList->setAccessibleDescription(QStringLiteral("The population the samples are drawn from"));
  kindLabel->setBuddy(KindList);
  column->addWidget(kindLabel);
  column->addSpacing(3);
  column->addWidget(KindList);
  column->addSpacing(11);
  // The boxes stand a little further in than the list, which may use the
  // panel's width for its longest entry.
  auto* boxes = new QVBoxLayout;
  boxes->setContentsMargins(4, 0, 4, 0);
  boxes->setSpacing(0);
  boxes->addWidget(BuildParameters());
  boxes->addSpacing(8);
  boxes->addWidget(BuildLegend());
  boxes->addSpacing(8);
  PlayButton = new QPushButton(QStringLiteral("&Play"), this);
  PlayButton->setFixedHeight(25);
  PlayButton->setAccessibleDescription(QStringLiteral("Steps through the samples by itself, or pauses (F5)"));
  boxes->addWidget(PlayButton);
  column->addLayout(boxes);
  column->addStretch(1);

  FitTextsToWidth();
  connect(KindList, &QComboBox::currentIndexChanged, this, &TSettingsPanel::OnKindChosen);
  {
    const QSignalBlocker blocker(KindList);
    KindList->setCurrentIndex(dtUniform);
  }
  OnKindChosen();
}

QGroupBox* TSettingsPanel::BuildParameters() {
  ParamBox = new QGroupBox(QStringLiteral("Parameters"), this);
  // A page for each set of fields: the seven shared ones, each later kind's
  // own and From Data's note, one shown at a time. A page of its own keeps
  // each grid's row spacing (a cell shared by two fields takes the spacing
  // of the one added last), and the group stays as tall as the seven.
  pages_ = new QStackedLayout(ParamBox);
  QFont symbolFont = WindowFont(ParamFontPixels);
  symbolFont.setItalic(true);
  QWidget* sharedPage = nullptr;
  QGridLayout* grid = nullptr;
  int pageKind = -1;  // the later kind whose page `grid` is on; -1: the shared page
  int row = 0;
  for (int slot : ParamSlots) {
    const TKindParam param = SlotParam(slot);
    const int kind = param.Slot < FirstLaterSlot ? -1 : KindOfSlot(param.Slot);
    if (!grid || kind != pageKind) {
      grid = AddPage();
      pageKind = kind;
      row = 0;
      if (kind < 0)
        sharedPage = grid->parentWidget();
      else
        pageOfKind_[kind] = grid->parentWidget();
    }
    QWidget* page = grid->parentWidget();
    auto* label = new QLabel((param.AltLetter ? QStringLiteral("&") : QString()) + QString::fromUtf8(ParamSymbol(param.Slot)), page);
    label->setFont(symbolFont);
    label->setFixedWidth(32);
    auto* field = new QLineEdit(page);
    // The start texts follow the user's decimal separator, or a field the user
    // never touched would fail every Reset.
    field->setText(QString::fromStdString(FloatToStr(StartParams[param.Slot])));
    field->setFixedSize(FieldWidth, FieldHeight);
    field->setAccessibleName(QString::fromLatin1(param.Words));
    field->setAccessibleDescription(QString::fromLatin1(param.Help));
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
    labels_[param.Slot] = label;
    fields_[param.Slot] = field;
    ++row;
  }
  QGridLayout* notePage = AddPage();
  populationNote_ = new QLabel(notePage->parentWidget());
  populationNote_->setWordWrap(true);
  // It names the population's file, whose name is never markup.
  populationNote_->setTextFormat(Qt::PlainText);
  populationNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  populationNote_->setText(QString::fromLatin1(NoPopulationNote));
  populationNote_->setFixedWidth(PopulationNoteWidth);
  notePage->addWidget(populationNote_, 0, 0, 1, 3);
  // From Data shows its note; a kind without fields of its own (the first
  // seven) shows the seven fields.
  for (int kind = 0; kind < DistKindCount; ++kind)
    if (!pageOfKind_[kind])
      pageOfKind_[kind] = DrawsFromPopulation(static_cast<TDistType>(kind)) ? notePage->parentWidget() : sharedPage;
  return ParamBox;
}

QGridLayout* TSettingsPanel::AddPage() {
  auto* page = new QWidget(ParamBox);
  // The fields stand at the top of a page shorter than the group.
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(28, 4, 4, 8);
  column->setSpacing(0);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);
  column->addStretch(1);
  pages_->addWidget(page);
  return grid;
}

QGroupBox* TSettingsPanel::BuildLegend() {
  LegendBox = new QGroupBox(QStringLiteral("Legend"), this);
  auto* grid = new QGridLayout(LegendBox);
  grid->setContentsMargins(7, 8, 2, 8);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const std::vector<TLegendEntry> entries = RunLegend(TRunShape{});
  for (size_t i = 0; i < entries.size(); ++i) AddLegendRow(grid, int(i), entries[i]);
  grid->setColumnStretch(1, 1);
  return LegendBox;
}

void TSettingsPanel::AddLegendRow(QGridLayout* grid, int row, const TLegendEntry& entry) {
  auto* swatch = new TShape(LegendBox);
  swatch->setFixedSize(17, 11);
  auto* label = new QLabel(LegendBox);
  grid->addWidget(swatch, row, 0);
  grid->addWidget(label, row, 1);
  Swatches[row] = swatch;
  legendLabels_[row] = label;
  SetLegendRow(row, entry);
}

void TSettingsPanel::SetLegendRow(int row, const TLegendEntry& entry) {
  Swatches[row]->SetBrushColor(QColor::fromRgb(entry.Color));
  Swatches[row]->setAccessibleName(QString::fromStdString(entry.Name));
  Swatches[row]->setAccessibleDescription(QString::fromStdString(entry.Description));
  legendLabels_[row]->setText(QString::fromStdString(entry.Text));
}

void TSettingsPanel::ShowLegend(const TRunShape& shape) {
  const std::vector<TLegendEntry> entries = RunLegend(shape);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int row = int(i);
    if (!Swatches[row]) AddLegendRow(static_cast<QGridLayout*>(LegendBox->layout()), row, entries[i]);
    SetLegendRow(row, entries[i]);
    Swatches[row]->show();
    legendLabels_[row]->show();
  }
  for (size_t row = entries.size(); row < Swatches.size(); ++row) {
    if (!Swatches[row]) continue;
    Swatches[row]->hide();
    legendLabels_[row]->hide();
  }
  FitTextsToWidth();
}

void TSettingsPanel::FitTextsToWidth() {
  // Smaller type rather than cut-off words, one size for the three legend labels.
  const int legendRoom = PanelWidth - 16 - 7 - 17 - 4 - 2 - 4;
  QFont legendFont = legendLabels_[0]->font();
  const auto legendFits = [&] {
    for (QLabel* label : legendLabels_)
      if (label && QFontMetrics(legendFont).horizontalAdvance(label->text()) > legendRoom) return false;
    return true;
  };
  while (!legendFits() && legendFont.pixelSize() > SmallestControlFont)
    legendFont.setPixelSize(legendFont.pixelSize() - 1);
  for (QLabel* label : legendLabels_)
    if (label) label->setFont(legendFont);

  // The closed list shows its longest entry whole where the smallest type
  // allows (a longer one ends in "..."); the open list is wide enough for
  // every entry.
  QString longest;
  for (int i = 0; i < KindList->count(); ++i)
    if (KindList->itemText(i).size() > longest.size()) longest = KindList->itemText(i);
  QStyleOptionComboBox option;
  option.initFrom(KindList);
  option.rect = QRect(0, 0, PanelWidth - 8, FieldHeight);
  const int room =
      KindList->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, KindList).width() - 2;
  QFont listFont = KindList->font();
  if (listFont.pixelSize() > 0)
    while (QFontMetrics(listFont).horizontalAdvance(longest) > room && listFont.pixelSize() > SmallestControlFont + 1)
      listFont.setPixelSize(listFont.pixelSize() - 1);
  KindList->setFont(listFont);
  const QFontMetrics metrics(KindList->view()->font());
  int widest = 0;
  for (int i = 0; i < KindList->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(KindList->itemText(i)));
  KindList->view()->setMinimumWidth(widest + 4 * metrics.averageCharWidth());
}

TDistType TSettingsPanel::Kind() const {
  const int index = KindList->currentIndex();
  return index >= 0 && index < DistKindCount ? static_cast<TDistType>(index) : dtBernoulli;
}

void TSettingsPanel::SetKind(TDistType kind) { KindList->setCurrentIndex(kind); }

void TSettingsPanel::OnKindChosen() {
  TProbDist dist;
  dist.SetDistType(Kind());
  pages_->setCurrentWidget(pageOfKind_[Kind()]);
  for (int slot : ParamSlots) {
    const bool used = UsesSlot(dist.ParamSet, slot);
    labels_[slot]->setEnabled(used);
    fields_[slot]->setEnabled(used);
  }
  emit KindChanged(Kind());
}

void TSettingsPanel::SetPopulation(std::shared_ptr<const TPopulation> population, const QString& source) {
  population_ = std::move(population);
  if (!population_) {
    populationNote_->setText(QString::fromLatin1(NoPopulationNote));
  populationNote_->setFixedWidth(PopulationNoteWidth);
    populationNote_->setToolTip(QString());
    return;
  }
  const size_t count = population_->Size();
  // A long file name would not wrap: its middle gives way. A table's column
  // follows on lines of its own, wrapped between words, a long word cut.
  QStringList lines = source.split(QLatin1Char('\n'));
  const QFontMetrics metrics = populationNote_->fontMetrics();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      lines[i] = metrics.elidedText(lines[i], Qt::ElideMiddle, PopulationNoteWidth);
      continue;
    }
    QStringList words = lines[i].split(QLatin1Char(' '));
    for (QString& word : words) word = metrics.elidedText(word, Qt::ElideMiddle, PopulationNoteWidth);
    lines[i] = words.join(QLatin1Char(' '));
  }
  const QString shownSource = lines.join(QLatin1Char('\n'));
  populationNote_->setText(QStringLiteral("%1 %2\n%3")
                               .arg(count)
                               .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"))
                               .arg(shownSource));
  populationNote_->setToolTip(shownSource == source ? QString() : PlainToolTip(source));
}

void TSettingsPanel::ReadTexts(TSettingsText& text) const {
  text.Kind = Kind();
  for (int slot : ParamSlots) text.Param[slot] = fields_[slot]->text().toStdString();
  text.Population = population_;
}

void TSettingsPanel::ShowCanonical(const TRunSettings& settings) {
  // An n the kind does not use was not read: the user's text stays.
  if (!UsesSlot(settings.Dist().ParamSet, SlotN)) return;
  fields_[SlotN]->setText(
      QString::fromStdString(FieldText(settings, TSettingField::Param, SlotN, DecimalSeparator())));
}

void TSettingsPanel::ShowSettings(const TRunSettings& settings) {
  SetKind(settings.Kind);
  for (int slot : ParamSlots)
    fields_[slot]->setText(QString::fromStdString(FloatToStrShortest(settings.Params[slot], DecimalSeparator())));
}
