#pragma once

#include "ui/widgets/TPanel.h"

#include "prob/statistics/TStatistic.h"
#include "sim/TTypedSettings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class TTrackBar;

// The bar along the window's bottom: the sample size and the bin counts,
// Reset, and the iteration slider with the number of the sample shown. The
// slider only shows the session's wanted iteration; a user's move is
// reported through IterationChosen.
class TRunBar : public TPanel {
  Q_OBJECT

 public:
  // Start texts "10", a disabled slider at 1 of MaxIterations.
  explicit TRunBar(QWidget* parent = nullptr);

  // Copies the three run fields' texts into `text`.
  void ReadTexts(TSettingsText& text) const;
  // Shows the observations and bin counts of `settings`.
  void ShowSettings(const TRunSettings& settings) { ShowCanonical(settings); }
  // Shows the canonical texts of settings that passed the check.
  void ShowCanonical(const TRunSettings& settings);
  // The field a run setting is typed into; null for other settings.
  QLineEdit* Field(TSettingField field) const;

  // Shows iteration k of `last` on the slider and in the label; emits nothing.
  void ShowIteration(int k, int last);
  // Enables the slider and its labels (a run is ready) or disables them.
  void SetRunEnabled(bool enabled);
  // Names the third field after the statistic its bins count
  // (StatisticBinsLabel); Alt+M reaches it whatever the name.
  void ShowStatisticBins(TStatistic statistic);

  QLineEdit* ObservationsField = nullptr;
  QLineEdit* BinsField = nullptr;
  QLineEdit* MeanBinsField = nullptr;
  QPushButton* ResetButton = nullptr;
  QLabel* IterationCaption = nullptr;
  QLabel* IterationNumber = nullptr;
  TTrackBar* IterationSlider = nullptr;
  QLabel* MeanBinsLabel = nullptr;

 signals:
  // The user moved the slider to k (also when it stays where it was).
  void IterationChosen(int k);

 private:
  // Alt+M where the field's name has no M to underline.
  QShortcut* meanBinsKey_ = nullptr;
  // Width of the iteration label for numbers up to `last`.
  void FitIterationNumber(int last);
};
