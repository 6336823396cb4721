#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "prob/TProbDistDef.h"
#include "sim/TSettings.h"

// Settings fields typed as text, each read into its number once, here, with
// `separator` as the decimal separator. A text that is no number leaves its
// field not a number, so that CheckSettingValues refuses it in its turn; Check
// then words that problem from what was typed: a hint when the text reads with
// `separator` in place of the other common one ("0.3" where it is ','), else
// the field's name and what it takes ("x0 must be a number.", "# Bins must be
// an integer between 1 and 50."), with the caption "Parameter Error".
class TTypedSettings {
 public:
  TTypedSettings(const TSettingValues& start, char separator) : Values(start), separator_(separator) {}

  // Reads `text` into the field (the parameter slot `slot` when field is
  // Param), replacing what was there or was typed before.
  void Type(TSettingField field, int slot, const std::string& text);

  // CheckSettingValues(Values), its problem with a field that is no number
  // in the words above.
  TSettingsCheck Check() const;

  // The values so far; the kind and the population are set here directly.
  TSettingValues Values;

 private:
  // The value of the field now; 0 for no field.
  double Value(TSettingField field, int slot) const;

  struct TUnread {
    TSettingField Field;
    int Slot;
    std::string Text;
  };
  char separator_;
  std::vector<TUnread> unread_;  // the typed texts that are no number
};

// The settings fields as typed, one text per field; the kind comes from the
// list and the population from where it was opened. Param[k] is parameter
// slot k (1 .. ParamSlotCount; 0, 3 and 4 unused).
struct TSettingsText {
  TDistType Kind = dtUniform;
  std::array<std::string, ParamSlotCount + 1> Param{};
  std::shared_ptr<const TPopulation> Population;
  std::string Observations;
  std::string Bins;
  std::string MeanBins;
};

// The window's fields: reads the kind's own parameter texts and the three run
// fields with `separator` (TTypedSettings) and checks them as values
// (CheckSettingValues). Fields the kind does not use are not read at all.
TSettingsCheck CheckSettings(const TSettingsText& text, char separator);
