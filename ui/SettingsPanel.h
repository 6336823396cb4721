#pragma once

#include "ui/widgets/TPanel.h"

#include <QString>

#include <array>
#include <memory>

#include "prob/TProbDistDef.h"
#include "sim/TTypedSettings.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class TPopulation;
class TShape;
struct TLegendEntry;

// The column left of the picture: the distribution list, the parameter fields
// (the first seven kinds share seven fields, of which the chosen kind's are
// enabled; a later kind shows only its own fields, in their place), the legend
// of the three bar colours and the Play button. It holds texts, not values: CheckSettings
// (sim/TTypedSettings.h) reads them into numbers.
class TSettingsPanel : public TPanel {
  Q_OBJECT

 public:
  // The start values: uniform on [0, 1), every field at its start text.
  explicit TSettingsPanel(QWidget* parent = nullptr);

  // The chosen kind; no selection reads as the first kind.
  TDistType Kind() const;
  // Chooses `kind` in the list, which enables its fields.
  void SetKind(TDistType kind);

  // The field and the label of parameter slot k (one of ParamSlots).
  QLineEdit* ParamField(int slot) const { return fields_[slot]; }
  QLabel* ParamLabel(int slot) const { return labels_[slot]; }

  // Copies the kind, every parameter text and the population into `text`.
  void ReadTexts(TSettingsText& text) const;
  // Shows the kind of `settings` and every parameter as its shortest text.
  void ShowSettings(const TRunSettings& settings);

  // Keeps `population` (null: none) for From Data's next Reset; the note in
  // the parameters group shows its size and `source` (a file's name, "pasted").
  void SetPopulation(std::shared_ptr<const TPopulation> population, const QString& source);
  // The population the next Reset of From Data samples from; null before one was opened.
  const std::shared_ptr<const TPopulation>& Population() const { return population_; }
  // The note shown in place of the fields while From Data is chosen.
  QLabel* PopulationNote() const { return populationNote_; }

  // Names the histograms of a run shown as `shape`: the statistic's, and the
  // compared outline's only while shape.Compare > 0.
  void ShowLegend(const TRunShape& shape);

  // Shows the parameters of `settings` that have a canonical text: n, when
  // the kind uses it (an unused field was not read and keeps its text).
  void ShowCanonical(const TRunSettings& settings);

  // The widgets the window wires and tests reach.
  QComboBox* KindList = nullptr;
  QPushButton* PlayButton = nullptr;
  QGroupBox* ParamBox = nullptr;
  QGroupBox* LegendBox = nullptr;
  // Individual, cumulative, the statistic's; the compared outline's while
  // the run compares sample sizes (null until it first does).
  std::array<TShape*, 4> Swatches{};

 signals:
  // The user or code chose another kind.
  void KindChanged(TDistType kind);

 private slots:
  void OnKindChosen();

 private:
  QGroupBox* BuildParameters();
  // A new page of the parameters group and the grid of its fields.
  QGridLayout* AddPage();
  QGroupBox* BuildLegend();
  // Adds legend row `row` to `grid` showing `entry`, or shows it in the row.
  void AddLegendRow(QGridLayout* grid, int row, const TLegendEntry& entry);
  void SetLegendRow(int row, const TLegendEntry& entry);
  // Shrinks the list's and the legend's type where their longest text would be cut.
  void FitTextsToWidth();

  std::array<QLineEdit*, ParamSlotCount + 1> fields_{};  // by slot
  std::array<QLabel*, ParamSlotCount + 1> labels_{};
  QStackedLayout* pages_ = nullptr;
  std::array<QWidget*, DistKindCount> pageOfKind_{};  // the page each kind shows
  QLabel* populationNote_ = nullptr;
  std::shared_ptr<const TPopulation> population_;
  std::array<QLabel*, 4> legendLabels_{};
};
