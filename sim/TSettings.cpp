#include "sim/TSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/FloatMath.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

const char* const NoPopulationText =
    "From Data needs a population: open one with File > Open Population... or paste one with Edit > Paste "
    "Population.";

const char* const ResetErrorText =
    "An error occurred while resetting the histograms.  Please check that the values of the "
    "parameters and the settings are appropriate.";

const char* const ParameterErrorCaption = "Parameter Error";
const char* const ErrorCaption = "Error";

namespace {

std::string WholeRangeMessage(const std::string& name, int high) {
  return name + " must be an integer between 1 and " + IntToStr(high) + ".";
}

// The range comes first: IsWholeNumber throws beyond the 64-bit range.
bool WholeBetween(double x, double high) { return x >= 1 && x <= high && IsWholeNumber(x); }

// What the run needs beyond each field's own limits: its ranges, and row sums
// that cannot overflow. A failure is laid on the parameter that weighs most in
// it, the kind's only one or the larger of two.
std::optional<TSettingProblem> RunProblem(const TRunSettings& settings) {
  const TProbDist dist = settings.Dist();
  const std::string reason = [&]() -> std::string {
    try {
      TRun::Ranges(dist, settings.Observations);
    } catch (const EArithError&) {
      return "the values would not fit the plot.";
    }
    try {
      if (TRun::RowSumsFit(dist, settings.Observations)) return {};
    } catch (const EArithError&) {
    }
    return "the sum of a sample would overflow.";
  }();
  if (reason.empty()) return std::nullopt;

  const TRangeCulprit culprit = KindRow(settings.Kind).Does->RangeCulprit(settings.Params);
  if (culprit.Slot == 0 && settings.Population && !settings.Population->Values().empty()) {
    // A population has no field to lay the failure on: its largest value
    // (the first of them) weighs most in the range and in the sums.
    const std::vector<double>& values = settings.Population->Values();
    size_t largest = 0;
    for (size_t i = 1; i < values.size(); ++i)
      if (std::fabs(values[i]) > std::fabs(values[largest])) largest = i;
    return TSettingProblem{TSettingField::None, 0,
                           "Value " + IntToStr(static_cast<int64_t>(largest + 1)) + " of the population is too large: " +
                               reason,
                           ParameterErrorCaption};
  }
  if (culprit.Slot == 0) return TSettingProblem{TSettingField::None, 0, ResetErrorText, ErrorCaption};
  return TSettingProblem{TSettingField::Param, culprit.Slot, culprit.Subject + ": " + reason, ParameterErrorCaption};
}

// The kind's own limits on its parameters, in the order it checks them; the
// first failure wins.
std::optional<TSettingProblem> KindParamProblem(TDistType kind, const TParams& params) {
  const std::optional<TParamProblem> wrong = KindRow(kind).Does->ParamProblem(params);
  if (!wrong) return std::nullopt;
  return TSettingProblem{TSettingField::Param, wrong->Slot, wrong->Message, ParameterErrorCaption};
}

bool IsNumber(double x) { return std::isfinite(x); }

TSettingProblem NoNumber(TSettingField field, int slot) { return {field, slot, ResetErrorText, ErrorCaption}; }

// The kind's limits where some of its slots may hold no number. A limit fails
// on such a slot wherever it looks at it, so the problem found lies on it, or
// on a number judged before it, or on a number compared with it ("a must be
// less than b" while b is no number). A verdict that does not hold with the
// missing slots at both ends of the line came from that comparison: then the
// slot that is no number (the first, if several are) is what is wrong.
std::optional<TSettingProblem> FirstParamProblem(TDistType kind, const TParams& params, TParamSet used) {
  const std::optional<TSettingProblem> problem = KindParamProblem(kind, params);
  if (!problem) return std::nullopt;
  if (!IsNumber(params[problem->Slot])) return NoNumber(TSettingField::Param, problem->Slot);
  TParams low = params, high = params;
  int missing = 0;
  for (int slot : ParamSlots) {
    if (!UsesSlot(used, slot) || IsNumber(params[slot])) continue;
    if (missing == 0) missing = slot;
    low[slot] = -std::numeric_limits<double>::infinity();
    high[slot] = std::numeric_limits<double>::infinity();
  }
  const auto holds = [&](const std::optional<TSettingProblem>& other) {
    return other && other->Slot == problem->Slot && other->Message == problem->Message;
  };
  if (missing == 0 || (holds(KindParamProblem(kind, low)) && holds(KindParamProblem(kind, high)))) return problem;
  return NoNumber(TSettingField::Param, missing);
}

}  // namespace

TProbDist TRunSettings::Dist() const {
  TProbDist dist;
  dist.SetDistType(Kind);
  dist.Params = Params;
  dist.Population = Population;
  return dist;
}

void TRunSettings::TakeChecked(const TRunSettings& checked) {
  const int samples = Samples;
  const std::optional<uint32_t> seed = Seed;
  const TRunShape shape = Shape;
  *this = checked;
  Samples = samples;
  Seed = seed;
  Shape = shape;
}

std::string CompareRangeText(int observations) {
  if (observations < 2) return "Comparing sample sizes needs # Observations of at least 2.";
  return "The compared sample size must be a whole number between 1 and " + IntToStr(observations - 1) + ".";
}

std::optional<TSettingProblem> ShapeProblem(const TRunSettings& settings) {
  const TRunShape& shape = settings.Shape;
  const int m = settings.Observations;
  const TProbDist dist = settings.Dist();
  std::string problem = StatisticProblem(shape.Statistic, dist, m);
  if (problem.empty() && shape.Compare != 0) {
    problem = shape.Compare < 1 || shape.Compare >= m ? CompareRangeText(m)
                                                       : StatisticProblem(shape.Statistic, dist, shape.Compare);
  }
  if (problem.empty()) return std::nullopt;
  return TSettingProblem{TSettingField::Observations, 0, problem, ErrorCaption};
}

bool IsWholeNumber(double x) { return static_cast<TExtended>(FTrunc(x)) == x; }

TSettingValues ValuesOf(const TRunSettings& settings) {
  TSettingValues values;
  values.Kind = settings.Kind;
  values.Params = settings.Params;
  values.Population = settings.Population;
  values.Observations = settings.Observations;
  values.Bins = settings.Bins;
  values.MeanBins = settings.MeanBins;
  return values;
}

TSettingsCheck CheckSettingValues(const TSettingValues& values) {
  TSettingsCheck check;
  TSettingProblem& problem = check.Problem;
  TRunSettings& settings = check.Settings;
  settings.Kind = values.Kind;
  const TParamSet used = settings.Dist().ParamSet;
  if (KindRow(values.Kind).Values == TKindValues::Population && !values.Population) {
    problem = {TSettingField::None, 0, NoPopulationText, ParameterErrorCaption};
    return check;
  }
  // The field being looked at, which an arithmetic failure is laid on.
  TSettingField field = TSettingField::None;
  int slot = 0;
  try {
    if (const std::optional<TSettingProblem> kind = FirstParamProblem(values.Kind, values.Params, used)) {
      problem = *kind;
      return check;
    }
    // Only the kind's own slots are taken, before the run fields: a greyed-out
    // field never blocks a Reset, and the other slots keep the start values.
    field = TSettingField::Param;
    for (int s : ParamSlots) {
      if (!UsesSlot(used, s)) continue;
      slot = s;
      const double value = values.Params[s];
      if (!IsNumber(value)) {
        problem = NoNumber(field, slot);
        return check;
      }
      settings.Params[s] = s == SlotN ? static_cast<double>(FTrunc(value)) : value;
    }
    settings.Population = values.Population;

    slot = 0;
    const struct {
      TSettingField field;
      const char* name;
      int high;
      double TSettingValues::*given;
      int TRunSettings::*value;
    } runFields[] = {
        {TSettingField::Observations, "# Observations", MaxObservations, &TSettingValues::Observations,
         &TRunSettings::Observations},
        {TSettingField::Bins, "# Bins", MaxBins, &TSettingValues::Bins, &TRunSettings::Bins},
        {TSettingField::MeanBins, "# x-Mean Bins", MaxBins, &TSettingValues::MeanBins, &TRunSettings::MeanBins}};
    for (const auto& run : runFields) {
      field = run.field;
      const double value = values.*run.given;
      if (!IsNumber(value)) {
        problem = NoNumber(field, 0);
        return check;
      }
      if (!WholeBetween(value, run.high)) {
        problem = {field, 0, WholeRangeMessage(run.name, run.high), ParameterErrorCaption};
        return check;
      }
      settings.*run.value = static_cast<int>(value);
    }
  } catch (...) {
    problem = NoNumber(field, slot);
    return check;
  }
  if (const std::optional<TSettingProblem> run = RunProblem(settings)) problem = *run;
  return check;
}

std::string FieldText(const TRunSettings& settings, TSettingField field, int slot, char separator) {
  switch (field) {
    case TSettingField::Param:
      return FloatToStr(settings.Params[slot], separator);
    case TSettingField::Observations:
      return IntToStr(settings.Observations);
    case TSettingField::Bins:
      return IntToStr(settings.Bins);
    case TSettingField::MeanBins:
      return IntToStr(settings.MeanBins);
    case TSettingField::None:
      break;
  }
  return {};
}
