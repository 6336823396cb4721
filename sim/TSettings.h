#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "prob/TProbDistDef.h"
#include "sim/TRun.h"

// What a run is started from: the kind, its parameters, the sample size, the
// bin counts, the samples per run and, optionally, the random state to start
// from (without one the run continues the session's stream).
struct TRunSettings {
  TDistType Kind = dtUniform;
  // The kind's slots as checked; CheckSettings leaves the others at the
  // fields' start values (StartParams).
  TParams Params = StartParams;
  int Observations = 10;
  int Bins = 10;
  int MeanBins = 10;
  int Samples = MaxIterations;
  std::optional<uint32_t> Seed;
  // The statistic shown and how (the Simulation and View menus).
  TRunShape Shape;
  // The From Data kind's values; kept whichever kind is chosen, so that
  // looking at another kind does not lose them.
  std::shared_ptr<const TPopulation> Population;

  // The distribution these settings describe.
  TProbDist Dist() const;
  // Takes what CheckSettings decides (kind, parameters, observations, bins)
  // from `checked`, keeping these settings' samples, seed and shape.
  void TakeChecked(const TRunSettings& checked);
};

// A setting as the window shows it: a parameter slot or one of the run fields.
enum class TSettingField : uint8_t { None, Param, Observations, Bins, MeanBins };

// The first problem a check found, in the words the user sees.
struct TSettingProblem {
  TSettingField Field = TSettingField::None;
  int Slot = 0;         // the parameter slot when Field is Param
  std::string Message;  // the text of the message box
  std::string Caption;  // its caption: "Parameter Error", or "Error" for the general message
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

// The outcome of CheckSettings: the settings when every field passed,
// otherwise the first problem.
struct TSettingsCheck {
  bool Ok() const { return Problem.Message.empty(); }

  TRunSettings Settings;
  TSettingProblem Problem;
};

// The general message of a failed check (a field that is not a number) or of a
// Reset that fails.
extern const char* const ResetErrorText;
// The message of a Reset of From Data before a population was opened.
extern const char* const NoPopulationText;

// Checks `text` with `separator` as the decimal separator: first the chosen
// kind's parameters, then # Observations, # Bins and # x-Mean Bins, each
// against its limits; the first failure wins. Then what the run needs: its
// ranges (TRun::Ranges) and row sums that cannot overflow (TRun::RowSumsFit),
// a failure laid on the parameter that weighs most in it; so settings that
// pass always Reset, and every row of the run can be drawn.
// A text that is no number gets the general message, unless it reads with
// `separator` in place of the other common one ("0.3" where it is ','): then a
// Parameter Error shows it written that way. Fields the kind does not use are
// not read at all: their slots keep the start values (StartParams). The
// whole-number fields (n when the kind uses it, observations, bins) are cut to
// whole numbers. Samples and Seed of the result are left at their start values.
TSettingsCheck CheckSettings(const TSettingsText& text, char separator);

// Why settings.Shape cannot show samples of settings.Observations values of
// settings' kind: its statistic needs what the kind lacks, or more values, or
// the compared sample size is not below the sample size. Nothing when it can.
std::optional<TSettingProblem> ShapeProblem(const TRunSettings& settings);

// The words of a compared sample size outside 1 .. m - 1.
std::string CompareRangeText(int observations);

// The text a field shows for settings that passed the check, with `separator`:
// whole numbers without a separator ("10"), others in general form. A
// parameter slot the kind does not use was not read: its text is the start
// value's, which the window does not write back.
std::string FieldText(const TRunSettings& settings, TSettingField field, int slot, char separator);

// True when x cut toward zero equals x; throws EArithError outside the 64-bit
// integer range.
bool IsWholeNumber(double x);
