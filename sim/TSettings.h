#pragma once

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
  // The kind's slots as checked; CheckSettingValues leaves the others at the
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
  // Takes what CheckSettingValues decides (kind, parameters, observations, bins)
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

// The settings as numbers, as a lesson holds them, as the command line's
// options give them and as the window's fields read: the kind, every parameter
// slot (1 .. ParamSlotCount; 0, 3 and 4 unused), From Data's population and
// the three run fields. The run fields are doubles so that a count of 2.5 or
// 1e30 is refused in words, not cut. A value that is not finite stands for a
// field that holds no number.
struct TSettingValues {
  TDistType Kind = dtUniform;
  TParams Params = StartParams;
  std::shared_ptr<const TPopulation> Population;
  double Observations = 10;
  double Bins = 10;
  double MeanBins = 10;
};

// The values of `settings`: what a lesson or the command line starts from and
// changes.
TSettingValues ValuesOf(const TRunSettings& settings);

// The outcome of a check: the settings when every field passed, otherwise
// the first problem.
struct TSettingsCheck {
  bool Ok() const { return Problem.Message.empty(); }

  TRunSettings Settings;
  TSettingProblem Problem;
};

// The general message of a failed check (a field that is not a number) or of a
// Reset that fails.
extern const char* const ResetErrorText;
// The captions of a problem's box: "Parameter Error" for the check's own
// words, "Error" for the general message.
extern const char* const ParameterErrorCaption;
extern const char* const ErrorCaption;
// The message of a Reset of From Data before a population was opened.
extern const char* const NoPopulationText;

// The one check of settings: first the chosen kind's parameters, then
// # Observations, # Bins and # x-Mean Bins, each against its limits; the first
// failure wins. Then what the run needs: its ranges (TRun::Ranges) and row sums
// that cannot overflow (TRun::RowSumsFit), a failure laid on the parameter
// that weighs most in it; so settings that pass always Reset, and every row of
// the run can be drawn. A value that is not finite is no number: the first
// the checks come to gets the general message (ResetErrorText, "Error") on its
// field. Slots the kind does not use are not looked at: the result keeps the
// start values there (StartParams). The whole-number fields (n when the kind
// uses it, observations, bins) are cut to whole numbers. Samples and Seed of
// the result are left at their start values.
TSettingsCheck CheckSettingValues(const TSettingValues& values);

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
