/*
 * Checks how settings are accepted or refused before a run. Most tests start from a set of valid
 * field texts, overwrite a few, pass the whole to CheckSettings with a decimal separator, and
 * compare either the first problem found or the settings that come out. Others send numbers
 * through CheckSettingValues, or texts typed over numbers through TTypedSettings, and expect the
 * same words and values as the text route gives. Where a check passes, some tests also reset a
 * TSession with the result, so that a pass is tied to a run that works. The tests share the
 * message constants and the helpers below but no changing state, so they can run in any order.
 */
#include "sim/TSettings.h"
#include "sim/TTypedSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "sim/TSession.h"

namespace {

// Expected messages are compared whole, so a change of wording in the checks has to be made here
// too. A count field has one message for both kinds of failure: n typed as "x" and n typed as
// "1001" both give NMsg. A real-valued field has two, so p typed as "x" gives "p must be a number
// between 0 and 1." and p typed as "2" gives PMsg.
const char* const PMsg = "p must be between 0 and 1.";
const char* const NMsg = "n must be an integer between 1 and 1000.";
const char* const ObsMsg = "# Observations must be an integer between 1 and 1000.";
// Kept apart from PMsg because the ends differ: "0" and "1" pass as p of a Bernoulli but are
// refused for a geometric.
const char* const GeoPMsg = "p must be greater than 0 and less than 1.";
// The two ends of the discrete uniform have the same limits, so the text differs just in the name
// put in front. It answers a fraction such as "1.5" as well as a value out of range such as "2e9".
std::string DieMsg(const std::string& end) {
  return end + " must be a whole number between -1000000000 and 1000000000.";
}

// Lets two doubles be compared by bit pattern, which is stricter than ==: 0.0 and -0.0 are equal
// as numbers but differ here.
uint64_t Bits(double x) {
  uint64_t bits;
  // Copying the bytes is the defined way to see a double as an integer; reading it through a
  // uint64_t pointer would break the aliasing rules.
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The window's start texts: every field valid; From Data has a population.
TSettingsText StartTexts(TDistType kind) {
  TSettingsText text;
  text.Kind = kind;
  // The texts are written with a point. A test that checks with a comma must first replace the
  // texts of used fields that have a fraction, or they fail before the field under test is
  // reached.
  for (int slot : ParamSlots) text.Param[slot] = FloatToStrShortest(StartParams[slot], '.');
  // Set whatever the kind is, so a caller need not treat the kind that draws from data apart.
  text.Population = std::make_shared<const TPopulation>(std::vector<double>{1, 2, 2, 7});
  // 10 lies inside both ranges, 1 to 1000 for the observations and 1 to 50 for the two bin counts.
  text.Observations = text.Bins = text.MeanBins = "10";
  return text;
}

// A field by name, for the tables.
std::string& Field(TSettingsText& text, const std::string& name) {
  // The result is a reference into text, so the caller changes the field by assigning to it. The
  // three run fields are matched first because they belong to no parameter slot.
  if (name == "obs") return text.Observations;
  if (name == "bins") return text.Bins;
  if (name == "meanBins") return text.MeanBins;
  TProbDist dist;
  // The kind in text decides which slot a name means, so it must be set before this call. Some
  // names belong to several slots: "a" is SlotA for the uniform but SlotDieA for the discrete
  // uniform, and "lambda" is SlotLambda or SlotPoissonLambda. Searching the used slots first finds
  // the one the check will read.
  dist.SetDistType(text.Kind);
  const TParamSet used = dist.ParamSet;
  for (int slot : ParamSlots)
    if (UsesSlot(used, slot) && name == ParamKey(slot)) return text.Param[slot];
  // A field of another kind: the first with that name.
  for (int slot : ParamSlots)
    if (name == ParamKey(slot)) return text.Param[slot];
  // A misspelt name in a table ends the test with an error. Otherwise the row would quietly test
  // the unchanged start texts.
  throw std::invalid_argument(name);
}

}  // namespace

// The rows pin the order of the checks as well as the words. Parameters come first, then
// observations, bins and mean bins, and last the limits that depend on the whole run. A row with
// two bad fields shows which of them wins.
TEST(SettingsTest, TheFirstFailureIsReportedWordForWordWithItsField) {
  struct Case {
    TDistType kind;
    // Applied in order on top of the start texts. Fields not listed stay valid, so a reported
    // failure comes from the ones that are.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string message;  // empty: passes
    std::string caption;
    // Field and slot are compared just for rows with a message; passing rows fill them with None
    // and 0. The count fields have no slot of their own and expect 0.
    TSettingField field;
    int slot;
  };
  const std::string general = ResetErrorText;
  const auto P = TSettingField::Param;
  // The large values sit on both sides of what a double can hold, about 1.8e308. For the uniform,
  // 1e154 squared is 1e308 and fits, while 1e155 squared is 1e310 and does not. For the normal,
  // ten observations near a mu of 1e308 add up to about 1e309 and are refused, a single one
  // passes, and 1000 observations at 1e305 reach 1e308 and pass. When adding a limit, add a row on
  // each side of it.
  const std::vector<Case> cases = {
      {dtBernoulli, {{"p", "1.5"}}, PMsg, "Parameter Error", P, SlotP},
      {dtBernoulli, {{"p", "-0.1"}}, PMsg, "Parameter Error", P, SlotP},
      {dtGeometric, {{"p", "2"}}, GeoPMsg, "Parameter Error", P, SlotP},
      {dtGeometric, {{"p", "0"}}, GeoPMsg, "Parameter Error", P, SlotP},
      {dtGeometric, {{"p", "1"}}, GeoPMsg, "Parameter Error", P, SlotP},
      {dtBinomial, {{"p", "2"}, {"n", "0"}}, PMsg, "Parameter Error", P, SlotP},
      {dtBinomial, {{"n", "10.5"}}, NMsg, "Parameter Error", P, SlotN},
      {dtBinomial, {{"n", "1001"}}, NMsg, "Parameter Error", P, SlotN},
      {dtBinomial, {{"n", "0"}}, NMsg, "Parameter Error", P, SlotN},
      {dtExponential, {{"lambda", "0"}}, "lambda must be greater than 0.", "Parameter Error", P, SlotLambda},
      {dtNormal, {{"sigma^2", "0"}}, "sigma-squared must be greater than 0.", "Parameter Error", P, SlotSigmaSq},
      {dtLognormal, {{"sigma^2", "-1"}}, "sigma-squared must be greater than 0.", "Parameter Error", P, SlotSigmaSq},
      {dtUniform, {{"a", "1"}, {"b", "1"}}, "a must be less than b.", "Parameter Error", P, SlotA},
      // A failing count stops the check before the bin fields are read.
      {dtUniform, {{"obs", "0"}, {"bins", "x"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      {dtUniform, {{"obs", "1001"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      {dtUniform, {{"obs", "2.5"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      {dtUniform, {{"bins", "51"}}, "# Bins must be an integer between 1 and 50.", "Parameter Error",
       TSettingField::Bins, 0},
      {dtUniform, {{"meanBins", "0"}}, "# x-Mean Bins must be an integer between 1 and 50.", "Parameter Error",
       TSettingField::MeanBins, 0},
      {dtUniform, {{"bins", ""}}, "# Bins must be an integer between 1 and 50.", "Parameter Error", TSettingField::Bins, 0},
      {dtUniform, {{"a", "x"}}, "a must be a number less than b.", "Parameter Error", P, SlotA},
      // A field that is no number is refused in its turn, where the checks
      // first come to it: after a failure before it, and even when only a
      // comparison with it fails.
      {dtUniform, {{"a", "5"}, {"b", "x"}}, "b must be a number.", "Parameter Error", P, SlotB},
      {dtUniform, {{"b", "x"}}, "b must be a number.", "Parameter Error", P, SlotB},
      {dtUniform, {{"a", "x"}, {"b", "y"}}, "a must be a number less than b.", "Parameter Error", P, SlotA},
      {dtBinomial, {{"p", "2"}, {"n", "x"}}, PMsg, "Parameter Error", P, SlotP},
      {dtBinomial, {{"p", "x"}, {"n", "0"}}, "p must be a number between 0 and 1.", "Parameter Error", P, SlotP},
      {dtBinomial, {{"n", "x"}}, NMsg, "Parameter Error", P, SlotN},
      {dtNormal, {{"sigma^2", "0"}, {"mu", "x"}}, "sigma-squared must be greater than 0.", "Parameter Error", P,
       SlotSigmaSq},
      {dtNormal, {{"mu", "x"}}, "mu must be a number.", "Parameter Error", P, SlotMu},
      {dtNormal, {{"sigma^2", "x"}}, "sigma-squared must be a number greater than 0.", "Parameter Error", P, SlotSigmaSq},
      {dtCauchy, {{"x0", "abc"}}, "x0 must be a number.", "Parameter Error", P, SlotX0},
      {dtDiscreteUniform, {{"a", "1.5"}, {"b", "x"}}, DieMsg("a"), "Parameter Error", P, SlotDieA},
      {dtDiscreteUniform, {{"a", "7"}, {"b", "x"}}, DieMsg("b"), "Parameter Error", P, SlotDieB},
      {dtGamma, {{"k", "0"}, {"theta", "x"}}, "k must be greater than 0.", "Parameter Error", P, SlotGammaK},
      {dtNormalMixture, {{"w", "2"}, {"mu1", "x"}}, "w must be between 0 and 1.", "Parameter Error", P, SlotMixW},
      {dtNormalMixture, {{"mu2", "x"}, {"sigma1^2", "x"}}, "sigma1^2 must be a number greater than 0.", "Parameter Error", P, SlotSigma1Sq},
      {dtNormalMixture, {{"mu2", "x"}, {"obs", "0"}}, "mu2 must be a number.", "Parameter Error", P, SlotMu2},
      {dtUniform, {{"b", "0"}, {"obs", "x"}}, "a must be less than b.", "Parameter Error", P, SlotA},
      {dtUniform, {{"obs", "x"}, {"bins", "0"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      {dtUniform, {{"obs", "0"}, {"meanBins", "x"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      // Beyond the 64-bit range a whole-number field still gets its own message.
      {dtBinomial, {{"n", "1e30"}}, NMsg, "Parameter Error", P, SlotN},
      {dtBinomial, {{"n", "-1e300"}}, NMsg, "Parameter Error", P, SlotN},
      {dtUniform, {{"obs", "1e30"}}, ObsMsg, "Parameter Error", TSettingField::Observations, 0},
      // Fields the kind does not use are not read.
      {dtNormal, {{"n", "abc"}}, "", "", TSettingField::None, 0},
      {dtNormal, {{"n", "1e30"}}, "", "", TSettingField::None, 0},
      {dtNormal, {{"lambda", "abc"}}, "", "", TSettingField::None, 0},
      {dtBernoulli, {{"sigma^2", ""}}, "", "", TSettingField::None, 0},
      {dtBernoulli, {{"p", "0"}}, "", "", TSettingField::None, 0},
      {dtBernoulli, {{"p", "1"}}, "", "", TSettingField::None, 0},
      {dtBinomial, {{"p", "1"}, {"n", "1000"}}, "", "", TSettingField::None, 0},
      {dtBinomial, {{"p", "1e-320"}}, "", "", TSettingField::None, 0},
      // What the run needs: its ranges, and sums of a sample that stay finite.
      {dtExponential, {{"lambda", "1e-300"}}, "\u03BB is too small: the values would not fit the plot.",
       "Parameter Error", P, SlotLambda},
      {dtExponential, {{"lambda", "1e-150"}}, "", "", TSettingField::None, 0},
      {dtGeometric, {{"p", "1e-300"}}, "p is too small: the values would not fit the plot.", "Parameter Error", P,
       SlotP},
      {dtGeometric, {{"p", "1e-19"}}, "", "", TSettingField::None, 0},
      {dtUniform, {{"b", "1e155"}}, "b is too far from a: the values would not fit the plot.", "Parameter Error", P,
       SlotB},
      {dtUniform, {{"b", "1e154"}}, "", "", TSettingField::None, 0},
      {dtUniform, {{"a", "-1e155"}}, "a is too far from b: the values would not fit the plot.", "Parameter Error", P,
       SlotA},
      {dtUniform, {{"a", "-1e308"}, {"b", "1e308"}}, "b is too far from a: the values would not fit the plot.",
       "Parameter Error", P, SlotB},
      {dtLognormal, {{"mu", "1e154"}}, "\u03BC is too large: the values would not fit the plot.", "Parameter Error",
       P, SlotMu},
      {dtLognormal, {{"sigma^2", "710"}}, "\u03C3\u00B2 is too large: the values would not fit the plot.",
       "Parameter Error", P, SlotSigmaSq},
      {dtLognormal, {{"mu", "-1e308"}}, "", "", TSettingField::None, 0},
      {dtNormal, {{"mu", "1e308"}}, "\u03BC is too far from 0: the sum of a sample would overflow.",
       "Parameter Error", P, SlotMu},
      {dtNormal, {{"mu", "-1e308"}, {"obs", "2"}}, "\u03BC is too far from 0: the sum of a sample would overflow.",
       "Parameter Error", P, SlotMu},
      {dtNormal, {{"mu", "1e308"}, {"obs", "1"}}, "", "", TSettingField::None, 0},
      {dtNormal, {{"mu", "1e305"}, {"obs", "1000"}}, "", "", TSettingField::None, 0},
      {dtNormal, {{"sigma^2", "1e308"}, {"obs", "1000"}}, "", "", TSettingField::None, 0},
      // The later kinds: each field's own limits, then what the run needs.
      {dtPoisson, {{"lambda", "0"}}, "lambda must be greater than 0.", "Parameter Error", P, SlotPoissonLambda},
      {dtPoisson, {{"lambda", "10001"}}, "lambda must be at most 10000.", "Parameter Error", P, SlotPoissonLambda},
      {dtPoisson, {{"lambda", "10000"}}, "", "", TSettingField::None, 0},
      {dtDiscreteUniform, {{"a", "1.5"}}, DieMsg("a"), "Parameter Error", P, SlotDieA},
      {dtDiscreteUniform, {{"b", "2e9"}}, DieMsg("b"), "Parameter Error", P, SlotDieB},
      {dtDiscreteUniform, {{"a", "7"}}, "a must not be greater than b.", "Parameter Error", P, SlotDieA},
      {dtDiscreteUniform, {{"a", "6"}}, "", "", TSettingField::None, 0},
      {dtDiscreteUniform, {{"a", "-1e9"}, {"b", "1e9"}, {"obs", "1000"}}, "", "", TSettingField::None, 0},
      {dtGamma, {{"k", "0"}}, "k must be greater than 0.", "Parameter Error", P, SlotGammaK},
      {dtGamma, {{"theta", "-1"}}, "theta must be greater than 0.", "Parameter Error", P, SlotGammaTheta},
      {dtGamma, {{"theta", "1e306"}}, "\u03B8 is too large: the values would not fit the plot.", "Parameter Error", P,
       SlotGammaTheta},
      {dtBeta, {{"alpha", "0"}}, "alpha must be greater than 0.", "Parameter Error", P, SlotAlpha},
      {dtBeta, {{"beta", "-0.5"}}, "beta must be greater than 0.", "Parameter Error", P, SlotBeta},
      {dtStudentT, {{"nu", "0"}}, "nu must be greater than 0.", "Parameter Error", P, SlotNu},
      {dtStudentT, {{"nu", "0.01"}}, "\u03BD is too small: the values would not fit the plot.", "Parameter Error", P,
       SlotNu},
      {dtStudentT, {{"nu", "1"}}, "", "", TSettingField::None, 0},
      {dtCauchy, {{"gamma", "0"}}, "gamma must be greater than 0.", "Parameter Error", P, SlotCauchyGamma},
      {dtCauchy, {{"x0", "-5"}}, "", "", TSettingField::None, 0},
      {dtNormalMixture, {{"w", "1.5"}}, "w must be between 0 and 1.", "Parameter Error", P, SlotMixW},
      {dtNormalMixture, {{"sigma1^2", "0"}}, "sigma1^2 must be greater than 0.", "Parameter Error", P, SlotSigma1Sq},
      {dtNormalMixture, {{"sigma2^2", "-1"}}, "sigma2^2 must be greater than 0.", "Parameter Error", P, SlotSigma2Sq},
      {dtNormalMixture, {{"w", "0"}}, "", "", TSettingField::None, 0},
      {dtNormalMixture, {{"mu2", "1e308"}}, "\u03BC\u2082 is too far from 0: the values would not fit the plot.",
       "Parameter Error", P, SlotMu2},
      // The run fields come first: only settings that are each right are tried.
      {dtExponential, {{"lambda", "1e-300"}, {"obs", "0"}}, ObsMsg, "Parameter Error", TSettingField::Observations,
       0},
  };
  for (const Case& c : cases) {
    TSettingsText text = StartTexts(c.kind);
    // Rows have no number, so the kind and the changed fields are joined into a label that tells a
    // failing row from the others.
    std::string trace = std::to_string(c.kind);
    for (const auto& [name, value] : c.fields) {
      Field(text, name) = value;
      trace += " " + name + "=" + value;
    }
    // Attaches the label to each failure reported until the end of this pass of the loop.
    SCOPED_TRACE(trace);
    const TSettingsCheck check = CheckSettings(text, '.');
    // Holds for both outcomes: a passing row must leave message and caption empty, not merely
    // report Ok.
    EXPECT_EQ(check.Ok(), c.message.empty());
    EXPECT_EQ(check.Problem.Message, c.message);
    EXPECT_EQ(check.Problem.Caption, c.caption);
    if (!c.message.empty()) {
      EXPECT_EQ(check.Problem.Field, c.field);
      EXPECT_EQ(check.Problem.Slot, c.slot);
    }
  }
  // Other tests take ResetErrorText itself as the expected text, so they would follow a change of
  // its wording unnoticed. Spelling it out here pins the words.
  EXPECT_EQ(general,
            "An error occurred while resetting the histograms.  Please check that the values of the "
            "parameters and the settings are appropriate.");
}

// A population has no field: a run it cannot make names its largest value,
// the first of them where several are as large, in the fields' words.
TEST(SettingsTest, APopulationTooLargeForTheRunNamesItsLargestValue) {
  // Size is judged without the sign and positions count from 1. In {1, -1e308, 1e308, 2} the
  // second and third values are equally large and value 2 is named; in {1e307, 5, -1.5e308} it is
  // value 3. The count matters too: three times 1e308 is refused with 10 observations, whose sum
  // would be 1e309, but passes with 1.
  const struct {
    std::vector<double> values;
    const char* observations;
    std::string message;
  } cases[] = {
      {{1e308, 1e308, 1e308}, "10", "Value 1 of the population is too large: the sum of a sample would overflow."},
      {{1, -1e308, 1e308, 2}, "2", "Value 2 of the population is too large: the values would not fit the plot."},
      {{1e307, 5, -1.5e308}, "1", "Value 3 of the population is too large: the values would not fit the plot."},
      {{1e308, 1e308, 1e308}, "1", ""},
      {{1e150, -1e150}, "1000", ""},
  };
  for (const auto& c : cases) {
    TSettingsText text = StartTexts(dtData);
    text.Population = std::make_shared<const TPopulation>(c.values);
    text.Observations = c.observations;
    const TSettingsCheck check = CheckSettings(text, '.');
    // The first value and the number of observations serve as the label of the row.
    EXPECT_EQ(check.Problem.Message, c.message) << c.values[0] << ", m = " << c.observations;
    if (!c.message.empty()) {
      EXPECT_EQ(check.Problem.Caption, std::string(ParameterErrorCaption));
    }
    // Refused rows have no settings to run; the rest go on to a real reset.
    if (!check.Ok()) continue;
    // A copy, because check is const and the seed still has to be set.
    TRunSettings settings = check.Settings;
    settings.Seed = 1;
    TSession session(0);
    EXPECT_NO_THROW(session.Reset(settings)) << "passed the check, so Reset must work";
  }
}

// A whole-number field accepts any notation whose value is whole. It is written back from the
// stored number, not from the typed text, so "1e2" returns as "100" and "007" as "7".
TEST(SettingsTest, WholeNumberFieldsAreCutAndWrittenBackCanonically) {
  const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> table = {
      {{"obs", "10.0"}, "10"}, {{"obs", "1e2"}, "100"},    {{"obs", "007"}, "7"},
      {{"bins", "5.0"}, "5"},  {{"meanBins", "1e1"}, "10"}, {{"n", "1e1"}, "10"}, {{"n", "7.0"}, "7"},
  };
  for (const auto& [field, expected] : table) {
    // The binomial has the parameter n besides the three counts, so one kind serves all the rows.
    TSettingsText text = StartTexts(dtBinomial);
    Field(text, field.first) = field.second;
    const TSettingsCheck check = CheckSettings(text, '.');
    ASSERT_TRUE(check.Ok()) << field.second;
    // Names not listed fall through to MeanBins, so a new field in the table needs its own branch
    // here.
    const TSettingField shown = field.first == "obs"    ? TSettingField::Observations
                                : field.first == "bins" ? TSettingField::Bins
                                : field.first == "n"    ? TSettingField::Param
                                                        : TSettingField::MeanBins;
    // SlotN picks the parameter for the n rows. The count rows pass it as well and still get the
    // text of their own field.
    EXPECT_EQ(FieldText(check.Settings, shown, SlotN, '.'), expected) << field.second;
  }
}

TEST(SettingsTest, ANumberWithTheOtherSeparatorGetsAnExampleWithThisOne) {
  // The period that ends each expected message closes the sentence and is not part of the number:
  // the example for "0.3" is 0,3.
  const std::string comma = "Use a comma as the decimal separator, for example ";
  const std::string point = "Use a point as the decimal separator, for example ";
  const std::string general = ResetErrorText;
  const auto P = TSettingField::Param;
  const struct {
    // The separator in force for the check; most texts below use the other one. The rows also show
    // that blanks around the number are dropped from the example, as " -1.5e3 " gives -1,5e3, and
    // that "10.0" is refused as a bin count under a comma although its value would be whole.
    char separator;
    TDistType kind;
    std::string field, text;
    std::string message;  // empty: passes
    TSettingField where;
    int slot;
  } cases[] = {
      {',', dtBernoulli, "p", "0.3", comma + "0,3.", P, SlotP},
      {',', dtNormal, "mu", " -1.5e3 ", comma + "-1,5e3.", P, SlotMu},
      {',', dtUniform, "bins", "10.0", comma + "10,0.", TSettingField::Bins, 0},
      {'.', dtBernoulli, "p", "0,3", point + "0.3.", P, SlotP},
      {'.', dtUniform, "obs", "1,5e1", point + "1.5e1.", TSettingField::Observations, 0},
      // Only compared with a: the hint is still for b.
      {'.', dtUniform, "b", "0,5", point + "0.5.", P, SlotB},
      // Digits grouped in thousands: one thousand or one? No example.
      {',', dtUniform, "obs", "1.000", ObsMsg, TSettingField::Observations, 0},
      {'.', dtUniform, "obs", "1,000", ObsMsg, TSettingField::Observations, 0},
      {',', dtNormal, "mu", "-12.500.000", "mu must be a number.", P, SlotMu},
      // Not a number either way.
      {',', dtUniform, "a", "1.2.3", "a must be a number less than b.", P, SlotA},
      {',', dtUniform, "a", "x.5", "a must be a number less than b.", P, SlotA},
      {',', dtUniform, "a", ".", "a must be a number less than b.", P, SlotA},
      // A greyed-out field is not read at all.
      {',', dtBernoulli, "mu", "0.3", "", TSettingField::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.separator) + " " + c.field + "=" + c.text);
    TSettingsText text = StartTexts(c.kind);
    // The start text of p is a fraction written with a point, which a comma check would refuse.
    // This must come before the row's own field is set: the other way round, the "0.3" typed into
    // p would be overwritten by "0,5" and the row would pass.
    if (c.separator == ',') Field(text, "p") = "0,5";
    Field(text, c.field) = c.text;
    const TSettingsCheck check = CheckSettings(text, c.separator);
    EXPECT_EQ(check.Problem.Message, c.message);
    // A row that passes has no caption, field or slot to compare.
    if (c.message.empty()) continue;
    EXPECT_EQ(check.Problem.Caption, c.message == general ? "Error" : "Parameter Error");
    EXPECT_EQ(check.Problem.Field, c.where);
    EXPECT_EQ(check.Problem.Slot, c.slot);
  }
}

TEST(SettingsTest, PassedSettingsCarryEveryValueWithTheSeparatorRead) {
  // The start texts can be checked with a comma here because p, the field with a fraction that the
  // binomial reads, is replaced below.
  TSettingsText text = StartTexts(dtBinomial);
  text.Param[SlotP] = "0,25";
  // Valid text for a field the binomial does not use. The settings must show the start value 0 and
  // not -1.5.
  text.Param[SlotMu] = "-1,5";
  // Three different counts, where the start texts are all "10", so that two fields taken for each
  // other would show.
  text.Observations = "30";
  text.Bins = "12";
  text.MeanBins = "20";
  const TSettingsCheck check = CheckSettings(text, ',');
  ASSERT_TRUE(check.Ok()) << check.Problem.Message;
  const TRunSettings& s = check.Settings;
  EXPECT_EQ(s.Kind, dtBinomial);
  // 0.25 is exact in binary, so == needs no tolerance.
  EXPECT_EQ(s.Params[SlotP], 0.25);
  EXPECT_EQ(s.Params[SlotMu], 0) << "the binomial does not read mu";
  EXPECT_EQ(s.Params[SlotN], 10);
  EXPECT_EQ(s.Observations, 30);
  EXPECT_EQ(s.Bins, 12);
  EXPECT_EQ(s.MeanBins, 20);
  EXPECT_EQ(s.Dist().DistType, dtBinomial);
  EXPECT_TRUE(UsesSlot(s.Dist().ParamSet, SlotN));
  EXPECT_FALSE(UsesSlot(s.Dist().ParamSet, SlotMu));
}

// Unused slots of passed settings are still filled, with the start values. Code that copies or
// compares the whole parameter set can count on that.
TEST(SettingsTest, FieldsTheKindDoesNotUseAreNotReadAndTakeTheStartValues) {
  const TParams start = StartParams;
  for (int kind = 0; kind < DistKindCount; ++kind) {
    SCOPED_TRACE(DistListTexts[kind]);
    TSettingsText text = StartTexts(static_cast<TDistType>(kind));
    TProbDist dist;
    dist.SetDistType(text.Kind);
    // "abc" is no number with either separator, so a check that read one of these fields would
    // refuse the settings and fail the assertion below.
    for (int slot : ParamSlots)
      if (!UsesSlot(dist.ParamSet, slot)) text.Param[slot] = "abc";
    const TSettingsCheck check = CheckSettings(text, '.');
    ASSERT_TRUE(check.Ok()) << check.Problem.Message;
    for (int slot : ParamSlots) {
      // A used slot must hold the number its text reads as; an unused one must hold the start
      // value in place of the "abc" typed there.
      if (UsesSlot(dist.ParamSet, slot))
        EXPECT_EQ(check.Settings.Params[slot], StrToFloat(StartTexts(text.Kind).Param[slot], '.')) << slot;
      else
        EXPECT_EQ(check.Settings.Params[slot], start[slot]) << slot;
    }
  }
}

TEST(SettingsTest, EveryExtremeValueEitherResetsOrIsRefusedOnItsField) {
  // Each field of each kind at the extremes, the others at their start texts,
  // with the fewest, the start and the most observations.
  const char* const extremes[] = {"0",      "1e-320", "-1e-320", "1e-300", "-1e-300", "1e154",
                                  "-1e154", "1e155",  "-1e155",  "1e308",  "-1e308"};
  // Walks the used slots of each kind, each with all the extreme values and three sample sizes.
  // Every combination must end in one of two ways: refused with the moved field named, or a run
  // that can be drawn to its last row.
  for (int kind = 0; kind < DistKindCount; ++kind) {
    TProbDist dist;
    dist.SetDistType(static_cast<TDistType>(kind));
    for (int slot : ParamSlots) {
      if (!UsesSlot(dist.ParamSet, slot)) continue;
      // Used for the trace alone. Names are shared between slots, so the text is set by slot.
      const std::string name = ParamKey(slot);
      for (const char* value : extremes) {
        // The limit on the sum depends on this number: a mean of 1e308 passes with 1 observation
        // and is refused with 10.
        for (const char* observations : {"1", "10", "1000"}) {
          TSettingsText text = StartTexts(static_cast<TDistType>(kind));
          text.Param[slot] = value;
          text.Observations = observations;
          SCOPED_TRACE(std::string(DistListTexts[kind]) + " " + name + "=" + value + " obs=" + observations);
          // Not const, since the number of samples is changed after a pass.
          TSettingsCheck check = CheckSettings(text, '.');
          if (!check.Ok()) {
            EXPECT_EQ(check.Problem.Caption, "Parameter Error") << check.Problem.Message;
            // All three observation counts are valid, so a refusal must point at a parameter.
            EXPECT_EQ(check.Problem.Field, TSettingField::Param);
            // The order of a and b is laid on a whichever of the two moved.
            if (check.Problem.Message == "a must be less than b.")
              EXPECT_EQ(check.Problem.Slot, SlotA);
            else if (check.Problem.Message == "a must not be greater than b.")
              EXPECT_EQ(check.Problem.Slot, SlotDieA);
            else
              EXPECT_EQ(check.Problem.Slot, slot) << check.Problem.Message;
            // Refused settings must not reach the session.
            continue;
          }
          // Every row of the run can be drawn, not only the first.
          check.Settings.Samples = 20;
          TSession session(2024);
          EXPECT_NO_THROW(session.Reset(check.Settings));
          // EXPECT_NO_THROW records a failure and goes on, so the run is read only once the
          // session reports that it is ready.
          if (!session.Ready()) continue;
          // Reset leaves the run at its first row, whose statistic must already be finite. The
          // jump to 20 then reaches the last row of the run.
          EXPECT_EQ(session.Run().CurrentIter(), 1);
          EXPECT_TRUE(std::isfinite(session.Run().RowStatistic(1)));
          EXPECT_NO_THROW(session.GoTo(20));
          EXPECT_EQ(session.Run().CurrentIter(), 20);
        }
      }
    }
  }
}

namespace {

TEST(SettingsTest, ShapeProblemsNameWhatTheStatisticOrComparisonNeeds) {
  // Sets kind, sample size and shape and leaves the other members at their defaults, so these
  // cases never pass through the text checks.
  const auto settings = [](TDistType kind, int m, TRunShape shape) {
    TRunSettings s;
    s.Kind = kind;
    s.Observations = m;
    s.Shape = shape;
    return s;
  };
  // The compared size must be smaller than the sample: with 5 observations and a compared size of
  // 5 the message offers 1 to 4. With 1 observation that range would be empty, which is why this
  // case has a message of its own.
  const struct {
    TRunSettings settings;
    const char* message;  // the start of the message; nullptr: no problem
  } cases[] = {
      {settings(dtNormal, 5, {TStatistic::Median, 2}), nullptr},
      {settings(dtNormal, 2, {TStatistic::Mean, 1}), nullptr},
      {settings(dtCauchy, 5, {TStatistic::Z}), "The standardised mean z needs a population with a finite mean"},
      {settings(dtNormal, 1, {TStatistic::Sd}), "The standard deviation needs at least 2 observations"},
      {settings(dtNormal, 5, {TStatistic::Mean, 5}), "The compared sample size must be a whole number between 1 and 4."},
      {settings(dtNormal, 1, {TStatistic::Mean, 1}), "Comparing sample sizes needs # Observations of at least 2."},
      {settings(dtNormal, 5, {TStatistic::Variance, 1}), "The variance needs at least 2 observations"},
  };
  for (const auto& c : cases) {
    const std::optional<TSettingProblem> problem = ShapeProblem(c.settings);
    if (!c.message) {
      // The streamed text is evaluated just when the expectation fails, and then problem holds a
      // value, so the dereference is valid.
      EXPECT_FALSE(problem) << problem->Message;
      continue;
    }
    // Ends the test when there is no problem, since the lines below dereference it.
    ASSERT_TRUE(problem) << c.message;
    // A test for "starts with": searching backwards from position 0 can match nowhere but at 0.
    // The rest of the sentence may change without breaking the row.
    EXPECT_EQ(problem->Message.rfind(c.message, 0), 0u) << problem->Message;
    // Holds for the z of a Cauchy too, where the fault lies with the population: shape problems in
    // this table are all shown at the observations.
    EXPECT_EQ(problem->Field, TSettingField::Observations);
  }
}

}  // namespace

// A lesson and the command line hand over numbers: each is checked as the
// number it is, to the last bit, and where a text of it exists the window's
// fields say the same of that text.
TEST(SettingsTest, ValuesAreCheckedAsTheNumbersTheyAre) {
  const double justAboveOne = std::nextafter(1.0, 2.0);  // 1.0000000000000002: 15 digits would read 1
  // The smallest positive double. It passes as p of a binomial, where any value from 0 to 1 will
  // do, but for a geometric it is refused as too small for the plot.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string general = ResetErrorText;
  const auto P = TSettingField::Param;
  const auto Obs = TSettingField::Observations;
  const struct {
    TDistType kind;
    // Field and slot say where the value goes in; where and whereSlot say which field is blamed.
    // They differ when b is set just below 0, because the order of a and b is reported on a.
    TSettingField field;
    int slot;  // for Param
    double value;
    std::string message;  // empty: passes, with the value as given
    TSettingField where;
    int whereSlot;
  } cases[] = {
      {dtBernoulli, P, SlotP, justAboveOne, PMsg, P, SlotP},
      {dtBernoulli, P, SlotP, 1, "", P, 0},
      {dtUniform, P, SlotA, 1 - std::numeric_limits<double>::epsilon() / 2, "", P, 0},
      {dtUniform, P, SlotB, std::nextafter(0.0, -1.0), "a must be less than b.", P, SlotA},
      {dtBinomial, P, SlotP, tiny, "", P, 0},
      {dtGeometric, P, SlotP, tiny, "p is too small: the values would not fit the plot.", P, SlotP},
      {dtNormal, P, SlotMu, 0.30000000000000004, "", P, 0},
      {dtUniform, Obs, 0, 2.5, ObsMsg, Obs, 0},
      {dtUniform, Obs, 0, 1e30, ObsMsg, Obs, 0},
      {dtUniform, TSettingField::MeanBins, 0, 50, "", P, 0},
      // Not finite: no number, as a field whose text is none.
      {dtNormal, P, SlotMu, nan, general, P, SlotMu},
      {dtUniform, P, SlotB, inf, general, P, SlotB},
      {dtUniform, P, SlotA, -inf, general, P, SlotA},
      {dtBernoulli, P, SlotP, -inf, general, P, SlotP},
      {dtUniform, Obs, 0, nan, general, Obs, 0},
      {dtUniform, TSettingField::Bins, 0, inf, general, TSettingField::Bins, 0},
  };
  for (const auto& c : cases) {
    // A value that is not finite is printed as 0, so "= 0" in a trace stands for nan or an
    // infinity here.
    SCOPED_TRACE(std::string(DistNames[c.kind]) + " " + std::to_string(static_cast<int>(c.field)) + "/" +
                 std::to_string(c.slot) + " = " + FloatToStrShortest(std::isfinite(c.value) ? c.value : 0, '.'));
    // The default values are valid for the kinds used, so the one field set below decides the
    // outcome. The counts are doubles at this stage, which lets a row hand over 2.5 or 1e30 and
    // see it refused instead of cut.
    TSettingValues values;
    values.Kind = c.kind;
    if (c.field == P) values.Params[c.slot] = c.value;
    if (c.field == Obs) values.Observations = c.value;
    if (c.field == TSettingField::Bins) values.Bins = c.value;
    if (c.field == TSettingField::MeanBins) values.MeanBins = c.value;
    const TSettingsCheck check = CheckSettingValues(values);
    EXPECT_EQ(check.Problem.Message, c.message);
    if (c.message.empty()) {
      if (c.field == P) {
        // Compares bits to show that the number was not rounded on the way, for instance by
        // passing through a shorter text.
        EXPECT_EQ(Bits(check.Settings.Params[c.slot]), Bits(c.value));
      }
      if (c.field == TSettingField::MeanBins) {
        EXPECT_EQ(check.Settings.MeanBins, c.value);
      }
    } else {
      EXPECT_EQ(check.Problem.Field, c.where);
      EXPECT_EQ(check.Problem.Slot, c.whereSlot);
      // The general message is captioned "Error" and the worded ones "Parameter Error". Numbers
      // that are not finite get the general one, while a typed text that is no number is worded
      // for its field.
      EXPECT_EQ(check.Problem.Caption, c.message == general ? "Error" : "Parameter Error");
    }
    // The second half sends the same value through the window's texts, which is done for finite
    // values only.
    if (!std::isfinite(c.value)) continue;
    TSettingsText text = StartTexts(c.kind);
    // The bit comparison below relies on this text reading back as the very same double. Bins has
    // no line here because its one row is infinite and has already left the loop.
    if (c.field == P) text.Param[c.slot] = FloatToStrShortest(c.value, '.');
    if (c.field == Obs) text.Observations = FloatToStrShortest(c.value, '.');
    if (c.field == TSettingField::MeanBins) text.MeanBins = FloatToStrShortest(c.value, '.');
    const TSettingsCheck typed = CheckSettings(text, '.');
    EXPECT_EQ(typed.Problem.Message, check.Problem.Message);
    if (c.message.empty() && c.field == P) {
      EXPECT_EQ(Bits(typed.Settings.Params[c.slot]), Bits(c.value));
    }
  }
}

// Settings that passed hold the values a second check passes unchanged: a
// lesson saved from a run reads back to the same run.
TEST(SettingsTest, CheckedSettingsPassAgainAsThemselves) {
  for (int kind = 0; kind < DistKindCount; ++kind) {
    SCOPED_TRACE(DistListTexts[kind]);
    TSettingsText text = StartTexts(static_cast<TDistType>(kind));
    // Both texts are valid but not in the form they are written back in, so the second check has
    // to start from the stored numbers. Kinds that do not use n ignore the first.
    text.Param[SlotN] = "7.0";
    text.Observations = "1e2";
    const TSettingsCheck first = CheckSettings(text, '.');
    ASSERT_TRUE(first.Ok()) << first.Problem.Message;
    const TSettingsCheck again = CheckSettingValues(ValuesOf(first.Settings));
    ASSERT_TRUE(again.Ok()) << again.Problem.Message;
    // Compares the bytes of the whole set, unused slots included, so both checks must fill those
    // alike.
    EXPECT_EQ(std::memcmp(&again.Settings.Params, &first.Settings.Params, sizeof(TParams)), 0);
    EXPECT_EQ(again.Settings.Observations, 100);
    EXPECT_EQ(again.Settings.Population, first.Settings.Population);
  }
}

// The command line types some fields over a lesson's numbers: the last text
// typed into a field is what counts, and only a text that is no number is
// worded as one.
TEST(SettingsTest, TypedTextsReplaceTheValuesTheyAreTypedOver) {
  TSettingValues start;
  start.Kind = dtBernoulli;
  // The separator is fixed here for all the texts typed later; a comma in one of them leads to the
  // hint below.
  TTypedSettings typed(start, '.');
  typed.Type(TSettingField::Param, SlotP, "0,3");
  EXPECT_EQ(typed.Check().Problem.Message, "Use a point as the decimal separator, for example 0.3.");
  // Typing into the same slot again replaces the earlier text, so the hint disappears. Check can
  // be called after each change and judges the state at that moment.
  typed.Type(TSettingField::Param, SlotP, "0.25");
  EXPECT_TRUE(typed.Check().Ok()) << typed.Check().Problem.Message;
  EXPECT_EQ(typed.Check().Settings.Params[SlotP], 0.25);
  typed.Type(TSettingField::Observations, 0, "");
  EXPECT_EQ(typed.Check().Problem.Message, ObsMsg);
  EXPECT_EQ(typed.Check().Problem.Field, TSettingField::Observations);
  // The empty text and the number 0 end in the same message, since the wording for observations
  // covers both a missing number and one out of range.
  typed.Values.Observations = 0;  // a number set over the text that was none
  EXPECT_EQ(typed.Check().Problem.Message, ObsMsg);
  typed.Values.Observations = 12;
  // "2" reads as a number, so it gets the range message PMsg and not the wording for a text that
  // is none.
  typed.Type(TSettingField::Param, SlotP, "2");
  EXPECT_EQ(typed.Check().Problem.Message, PMsg);
}
