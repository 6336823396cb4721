#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

#include "sim/TRunLimits.h"

class QWidget;
class TWholeNumberForm;
struct TMainActions;

// Wires Simulation > Samples... and Set Seed...: the samples per run and the
// random state that the next Reset starts with. Their dialogs refuse what is
// out of range and keep the value chosen before.
class TNextRunMenu : public QObject {
  Q_OBJECT

 public:
  // `actions` holds the entries (BuildMainMenus); `dialogParent` owns the two
  // dialogs; `shownSeed` gives the seed Set Seed offers when none is chosen:
  // that of the run on screen, so that OK draws it again.
  TNextRunMenu(const TMainActions& actions, QWidget* dialogParent, std::function<uint32_t()> shownSeed,
               QObject* parent);

  // Samples per run from the next Reset on.
  int Samples() const { return samples_; }
  // The seed chosen for the next Reset, if any.
  const std::optional<uint32_t>& ChosenSeed() const { return chosenSeed_; }
  // The state the next Reset starts from, as Set Seed chooses it.
  void ChooseSeed(uint32_t seed) { chosenSeed_ = seed; }
  // The chosen seed, for the Reset that uses it; none is chosen after.
  std::optional<uint32_t> TakeSeed();
  // As a lesson opens: its samples per run from now on, and no chosen seed
  // (the lesson brings its own).
  void ShowLesson(int samples);

  TWholeNumberForm* SeedForm = nullptr;
  TWholeNumberForm* SamplesForm = nullptr;

 private:
  std::function<uint32_t()> shownSeed_;
  std::optional<uint32_t> chosenSeed_;
  int samples_ = MaxIterations;
};
