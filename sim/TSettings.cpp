#include "sim/TSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/FloatMath.h"
#include "platform/TextConv.h"
#include "sim/TRun.h"
#include "sim/TStatistic.h"

const char* const NoPopulationText =
    "From Data needs a population: open one with File > Open Population... or paste one with Edit > Paste "
    "Population.";

const char* const ResetErrorText =
    "An error occurred while resetting the histograms.  Please check that the values of the "
    "parameters and the settings are appropriate.";

namespace {

const char* const ParameterErrorCaption = "Parameter Error";
const char* const ErrorCaption = "Error";

std::string WholeRangeMessage(const std::string& name, int high) {
  return name + " must be an integer between 1 and " + IntToStr(high) + ".";
}

// True when `text` looks like digits grouped in thousands by `mark`
// ("1.000", "-12.500"): the number meant is then unclear, and an example
// with the other separator would suggest the wrong one.
bool LooksGrouped(const std::string& text, char mark) {
  const size_t i = text.find_first_not_of("+-") == 1 ? 1 : 0;
  const size_t lead = text.find(mark, i);
  if (lead == std::string::npos || lead == i || lead - i > 3 || text[i] == '0') return false;
  for (size_t k = i; k < text.size(); ++k) {
    const bool markPlace = k >= lead && (k - lead) % 4 == 0;
    if (markPlace ? text[k] != mark : !(text[k] >= '0' && text[k] <= '9')) return false;
  }
  return (text.size() - lead) % 4 == 0;
}

// The problem of a field whose text is no number: a hint when the text reads
// with this locale's decimal separator in place of the other common one
// ("0.3" where the locale writes "0,3"), else the general message.
TSettingProblem NotANumber(TSettingField field, int slot, const std::string& text, char separator) {
  TSettingProblem problem{field, slot, ResetErrorText, ErrorCaption};
  const char other = separator == ',' ? '.' : separator == '.' ? ',' : separator;
  const size_t first = text.find_first_not_of(" \t");
  if (other == separator || first == std::string::npos) return problem;
  std::string example = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (example.find(other) == std::string::npos || LooksGrouped(example, other)) return problem;
  std::replace(example.begin(), example.end(), other, separator);
  try {
    StrToFloat(example, separator);
  } catch (const EConvertError&) {
    return problem;
  }
  return {field, slot,
          std::string("Use ") + (separator == ',' ? "a comma" : "a point") +
              " as the decimal separator, for example " + example + ".",
          ParameterErrorCaption};
}

// Reads the fields in the order the checks need them and remembers which one
// was read last, so that a text that is no number names its field.
class TFieldReader {
 public:
  TFieldReader(const TSettingsText& text, char separator) : text_(text), separator_(separator) {}

  double Param(int slot) { return Read(TSettingField::Param, slot, text_.Param[slot]); }
  double Run(TSettingField field) {
    const std::string& text = field == TSettingField::Observations ? text_.Observations
                              : field == TSettingField::Bins       ? text_.Bins
                                                                   : text_.MeanBins;
    return Read(field, 0, text);
  }

  // Why the field read last did not read as a number.
  TSettingProblem Failure() const {
    return NotANumber(lastField_, lastSlot_, lastText_ ? *lastText_ : std::string(), separator_);
  }

 private:
  double Read(TSettingField field, int slot, const std::string& text) {
    lastField_ = field;
    lastSlot_ = slot;
    lastText_ = &text;
    return StrToFloat(text, separator_);
  }

  const TSettingsText& text_;
  char separator_;
  TSettingField lastField_ = TSettingField::None;
  int lastSlot_ = 0;
  const std::string* lastText_ = nullptr;
};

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
  if (culprit.Slot == 0) return TSettingProblem{TSettingField::None, 0, ResetErrorText, ErrorCaption};
  return TSettingProblem{TSettingField::Param, culprit.Slot, culprit.Subject + ": " + reason, ParameterErrorCaption};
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

TSettingsCheck CheckSettings(const TSettingsText& text, char separator) {
  TSettingsCheck check;
  TSettingProblem& problem = check.Problem;
  TFieldReader read(text, separator);
  const auto fail = [&](TSettingField field, int slot, std::string message) {
    problem = {field, slot, std::move(message), ParameterErrorCaption};
  };
  TRunSettings& settings = check.Settings;
  settings.Kind = text.Kind;
  const TParamSet used = settings.Dist().ParamSet;
  try {
    if (KindRow(text.Kind).Values == TKindValues::Population && !text.Population) {
      problem = {TSettingField::None, 0, NoPopulationText, ParameterErrorCaption};
      return check;
    }
    // Only the kind's own fields are read, before the run fields: a greyed-out
    // field never blocks a Reset, and the other slots keep the start values.
    TParams values = settings.Params;
    for (int slot : ParamSlots)
      if (UsesSlot(used, slot)) values[slot] = read.Param(slot);
    if (const std::optional<TParamProblem> wrong = KindRow(text.Kind).Does->ParamProblem(values)) {
      fail(TSettingField::Param, wrong->Slot, wrong->Message);
      return check;
    }
    for (int slot : ParamSlots)
      if (UsesSlot(used, slot)) settings.Params[slot] = slot == SlotN ? static_cast<double>(FTrunc(values[slot])) : values[slot];
    settings.Population = text.Population;

    const struct {
      TSettingField field;
      const char* name;
      int high;
      int TRunSettings::*value;
    } runFields[] = {{TSettingField::Observations, "# Observations", MaxObservations, &TRunSettings::Observations},
                     {TSettingField::Bins, "# Bins", MaxBins, &TRunSettings::Bins},
                     {TSettingField::MeanBins, "# x-Mean Bins", MaxBins, &TRunSettings::MeanBins}};
    for (const auto& run : runFields) {
      const double value = read.Run(run.field);
      if (!WholeBetween(value, run.high)) {
        fail(run.field, 0, WholeRangeMessage(run.name, run.high));
        return check;
      }
      settings.*run.value = static_cast<int>(value);
    }
  } catch (...) {
    problem = read.Failure();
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
