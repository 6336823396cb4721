#include "sim/TTypedSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/TextConv.h"

namespace {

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

// What a field that holds no number takes, in the words its other refusals
// use: a run field's range ("# Bins must be an integer between 1 and 50."),
// the kind's limit on a parameter made a number's ("sigma-squared must be a
// number greater than 0."), or, for a parameter any number suits, "x0 must be
// a number.". `values` are those checked, the field among them no number.
std::string WhatItTakes(const TSettingValues& values, TSettingField field, int slot) {
  if (field != TSettingField::Param) {
    // Every field before it passed: 0, below each run field's range, is refused on it in its own words.
    TSettingValues zero = values;
    if (field == TSettingField::Observations) zero.Observations = 0;
    if (field == TSettingField::Bins) zero.Bins = 0;
    if (field == TSettingField::MeanBins) zero.MeanBins = 0;
    const TSettingsCheck check = CheckSettingValues(zero);
    if (check.Problem.Field == field && check.Problem.Caption == ParameterErrorCaption) return check.Problem.Message;
    return ResetErrorText;
  }
  const TKindRow& kind = KindRow(values.Kind);
  const std::optional<TParamProblem> limit = kind.Does->ParamProblem(values.Params);
  const std::string mustBe = " must be ";
  const size_t at = limit && limit->Slot == slot ? limit->Message.find(mustBe) : std::string::npos;
  if (at != std::string::npos) {
    const size_t rest = at + mustBe.size();
    const bool saysNumber = limit->Message.compare(rest, 2, "a ") == 0 || limit->Message.compare(rest, 3, "an ") == 0;
    return saysNumber ? limit->Message : limit->Message.substr(0, rest) + "a number " + limit->Message.substr(rest);
  }
  return std::string(ParamIn(kind, slot).Key) + mustBe + "a number.";
}

// The problem of a field whose text is no number: a hint when the text reads
// with this locale's decimal separator in place of the other common one
// ("0.3" where the locale writes "0,3"), else the field's name and what it
// takes.
TSettingProblem NotANumber(const TSettingValues& values, TSettingField field, int slot, const std::string& text,
                           char separator) {
  TSettingProblem problem{field, slot, WhatItTakes(values, field, slot), ParameterErrorCaption};
  if (problem.Message == ResetErrorText) problem.Caption = ErrorCaption;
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

// Where `values` hold the field (the parameter slot `slot` when field is
// Param); null for no field.
template <typename TValues>
auto Number(TValues& values, TSettingField field, int slot) -> decltype(&values.Bins) {
  switch (field) {
    case TSettingField::Param:
      return &values.Params.Slot[slot - 1];
    case TSettingField::Observations:
      return &values.Observations;
    case TSettingField::Bins:
      return &values.Bins;
    case TSettingField::MeanBins:
      return &values.MeanBins;
    case TSettingField::None:
      break;
  }
  return nullptr;
}

}  // namespace

void TTypedSettings::Type(TSettingField field, int slot, const std::string& text) {
  if (field != TSettingField::Param) slot = 0;
  unread_.erase(std::remove_if(unread_.begin(), unread_.end(),
                               [&](const TUnread& u) { return u.Field == field && u.Slot == slot; }),
                unread_.end());
  double value = std::numeric_limits<double>::quiet_NaN();
  try {
    value = StrToFloat(text, separator_);
  } catch (const EConvertError&) {
    unread_.push_back({field, slot, text});
  }
  if (double* number = Number(Values, field, slot)) *number = value;
}

double TTypedSettings::Value(TSettingField field, int slot) const {
  const double* number = Number(Values, field, slot);
  return number ? *number : 0;
}

TSettingsCheck TTypedSettings::Check() const {
  TSettingsCheck check = CheckSettingValues(Values);
  // A problem laid on a text that is no number is that the text is no
  // number, unless a number was set in its place since.
  for (const TUnread& u : unread_)
    if (!check.Ok() && check.Problem.Field == u.Field && check.Problem.Slot == u.Slot && !std::isfinite(Value(u.Field, u.Slot)))
      check.Problem = NotANumber(Values, u.Field, u.Slot, u.Text, separator_);
  return check;
}

TSettingsCheck CheckSettings(const TSettingsText& text, char separator) {
  TSettingValues start;
  start.Kind = text.Kind;
  start.Population = text.Population;
  TTypedSettings typed(start, separator);
  TProbDist dist;
  dist.SetDistType(text.Kind);
  for (int slot : ParamSlots)
    if (UsesSlot(dist.ParamSet, slot)) typed.Type(TSettingField::Param, slot, text.Param[slot]);
  typed.Type(TSettingField::Observations, 0, text.Observations);
  typed.Type(TSettingField::Bins, 0, text.Bins);
  typed.Type(TSettingField::MeanBins, 0, text.MeanBins);
  return typed.Check();
}
