/*
 * Keeps the two choices that wait for the next Reset, the samples per run and an optional seed,
 * and connects their menu entries to the dialogs that set them. A menu entry opens its dialog with
 * the present value, and the dialog's NumberChosen signal stores the new one. The sample count
 * stays until changed, while a seed serves one Reset.
 */
#include "ui/NextRunMenu.h"

#include <QAction>

#include <utility>

#include "ui/MainMenus.h"
#include "ui/WholeNumberF.h"

TNextRunMenu::TNextRunMenu(const TMainActions& actions, QWidget* dialogParent, std::function<uint32_t()> shownSeed,
                           QObject* parent)
    : QObject(parent), shownSeed_(std::move(shownSeed)) {
  SeedForm = new TWholeNumberForm(dialogParent, QStringLiteral("Set Seed"),
                                  QStringLiteral("The next Reset starts the random stream from &state:"), 0,
                                  UINT32_MAX, SeedRangeText);
  SamplesForm = new TWholeNumberForm(dialogParent, QStringLiteral("Samples"),
                                     QStringLiteral("&Samples per run, from the next Reset on:"), 1, MaxSamples,
                                     SamplesRangeText);
  // The form's upper bound is UINT32_MAX, so the cast from 64 bits loses nothing.
  connect(SeedForm, &TWholeNumberForm::NumberChosen, this,
          [this](uint64_t seed) { ChooseSeed(static_cast<uint32_t>(seed)); });
  connect(SamplesForm, &TWholeNumberForm::NumberChosen, this,
          [this](uint64_t samples) { samples_ = static_cast<int>(samples); });
  connect(actions.Samples, &QAction::triggered, this, [this] { SamplesForm->ShowWith(samples_); });
  // value_or evaluates its argument first, so shownSeed_ is called even when a seed is chosen; it
  // must be callable whenever the entry is.
  connect(actions.SetSeed, &QAction::triggered, this,
          [this] { SeedForm->ShowWith(chosenSeed_.value_or(shownSeed_())); });
}

// Reads and clears in one step: after ChooseSeed(7) the first call returns 7, the next one
// nothing.
std::optional<uint32_t> TNextRunMenu::TakeSeed() { return std::exchange(chosenSeed_, std::nullopt); }

void TNextRunMenu::ShowLesson(int samples) {
  samples_ = samples;
  chosenSeed_.reset();
}
