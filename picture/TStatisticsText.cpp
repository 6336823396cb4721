#include "picture/TStatisticsText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "picture/RunLegend.h"
#include "platform/TextConv.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

constexpr double Unshown = TStatisticsText::Unshown;
constexpr int SkewnessDecimals = 2;
constexpr int NumberDigits = 4;     // significant digits of a number shown without fixed decimals
const char* const Dash = "\u2013";

std::string Number(double value, int decimals) { return TStatisticsText::Number(value, decimals); }

std::string Percent(double share) {
  return std::isfinite(share) ? Number(100.0 * share, 1) + " %" : Dash;
}

// Decimals that show the standard error to three significant digits; the
// mean and the spread of the means are given to the same place, so that each
// pair can be compared digit by digit.
int DecimalsFor(double standardError) {
  if (!(standardError > 0.0 && standardError < Unshown)) return -1;
  return std::clamp(2 - static_cast<int>(std::floor(std::log10(standardError))), 0, 12);
}

// Where no spread gives the place: the decimals that show the largest of
// `values` to NumberDigits significant digits, one place for all of them, so
// that a column never mixes "0.02721" with "4.6".
int ColumnDecimals(std::initializer_list<double> values) {
  double largest = 0.0;
  for (const double v : values)
    if (std::fabs(v) < Unshown) largest = std::max(largest, std::fabs(v));
  if (!(largest > 0.0)) return -1;
  return std::clamp(NumberDigits - 1 - static_cast<int>(std::floor(std::log10(largest))), 0, 12);
}

// What theory says of a kind without a mean, or with an infinite sigma.
const char* const NoMeanText = "\u03bc: does not exist \u2014 the sample mean does not settle";
const char* const InfiniteSigmaText = "\u03c3: infinite";
// Before a theory value that is only approximately the statistic's own.
const char* const Approximately = "\u2248 ";

int DecimalsFor(const TStatisticSummary& summary) {
  const int decimals =
      DecimalsFor(std::isfinite(summary.TheorySd) && summary.TheorySd > 0.0 ? summary.TheorySd : summary.Sd);
  return decimals >= 0 ? decimals : ColumnDecimals({summary.Mean, summary.Sd, summary.TheoryMean});
}

// A theory value, marked where it only approximates the statistic's own; an
// unknown value is a dash, with no mark.
std::string Marked(double value, int decimals, bool exact) {
  const std::string number = Number(value, decimals);
  return exact || number == Dash ? number : Approximately + number;
}

std::string TheoryValue(double value, int decimals, bool exact = true) {
  return "theory " + Marked(value, decimals, exact);
}

// "1 value", "2 values".
std::string Counted(int64_t count, const std::string& singular, const std::string& plural) {
  return IntToStr(count) + " " + (count == 1 ? singular : plural);
}

// The mean's lines as they have always been, and for a run away from the start
// shape the first Compare values' mean and SD and the skewness of both against
// gamma / sqrt(m) among them; the other statistics their mean, SD and skewness
// against theory's, then the first Compare values'. Last the values outside
// the ranges. Theory's values that only approximate the statistic's own are
// marked where they are written.
std::vector<TStatLine> StatLines(const TRunStats& s, const TStatisticsNotes& notes) {
  const int index = StatisticIndex(s.Statistic);
  const std::string plural = StatisticPlurals[index];
  std::string outside = "Outside the range: " + Counted(s.ValuesOutside, "value", "values") + ", " +
                        Counted(s.MeansOutside, StatisticSingulars[index], plural);
  if (s.Summary.NonFinite > 0) outside += " (" + IntToStr(s.Summary.NonFinite) + " not finite)";
  std::vector<TStatLine> lines = {{"Iteration " + IntToStr(s.Iteration) + " of " + IntToStr(s.Iterations), "",
                                   "Seed " + IntToStr(s.Seed), TLineKind::Head}};
  const bool againstSe = StatisticRow(s.Statistic).AgainstStandardError;
  // The first Compare values' mean, SD and skewness, each on a line of its
  // own that keeps the table narrow; the mean's against mu and sigma, gamma
  // over the root of their number.
  const std::string compared = CompareTitle(s.Compare);
  const std::string root = "\u221a" + IntToStr(s.Compare);
  const auto addCompare = [&] {
    if (s.Compare <= 0) return;
    const TStatisticSummary& c = s.CompareSummary;
    int decimals = DecimalsFor(c);
    if (againstSe) decimals = DecimalsFor(c.TheorySd) >= 0 ? DecimalsFor(c.TheorySd) : decimals;
    lines.push_back({compared + ": mean", Number(c.Mean, decimals),
                     againstSe ? (s.HasMean ? "\u03bc = " + Number(c.TheoryMean, decimals) : Dash)
                               : TheoryValue(c.TheoryMean, decimals, notes.CompareMeanExact)});
    lines.push_back({compared + ": SD", Number(c.Sd, decimals),
                     againstSe ? (s.SigmaFinite ? "\u03c3/" + root + " = " + Number(c.TheorySd, decimals) : Dash)
                               : TheoryValue(c.TheorySd, decimals, notes.CompareSdExact)});
  };
  const auto addCompareSkewness = [&] {
    if (s.Compare <= 0) return;
    const TStatisticSummary& c = s.CompareSummary;
    const double theory = notes.CompareSkewnessExact ? c.TheorySkewness : std::numeric_limits<double>::quiet_NaN();
    lines.push_back({compared + ": skewness", Number(c.Skewness, SkewnessDecimals),
                     againstSe ? "\u03b3/" + root + " = " + Number(theory, SkewnessDecimals)
                               : TheoryValue(theory, SkewnessDecimals)});
  };
  if (againstSe) {
    const bool seKnown = s.StandardError < Unshown && std::isfinite(s.StandardError);
    int decimals = DecimalsFor(s.StandardError);
    if (decimals < 0) decimals = ColumnDecimals({s.Summary.Mean, s.Summary.Sd});
    lines.push_back({"Mean of sample means", Number(s.Summary.Mean, decimals),
                     s.HasMean ? "\u03bc = " + Number(s.Mu, decimals) : NoMeanText});
    lines.push_back({"SD of sample means", Number(s.Summary.Sd, decimals),
                     s.SigmaFinite ? "\u03c3/\u221am = " + Number(s.StandardError, decimals) : InfiniteSigmaText});
    // Away from the start shape the comparison and the skewness come before
    // the shares, so that a small band drops the shares first.
    if (notes.Skewness) {
      addCompare();
      lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                       "\u03b3/\u221am = " + Number(s.Summary.TheorySkewness, SkewnessDecimals)});
      addCompareSkewness();
    }
    // Without a finite sigma there is no normal shape to compare shares with.
    if (s.SigmaFinite) {
      lines.push_back({"Within \u00b11 SE", seKnown ? Percent(s.Within1) : Dash, "normal " + Number(68.3, 1) + " %"});
      lines.push_back({"Within \u00b12 SE", seKnown ? Percent(s.Within2) : Dash, "normal " + Number(95.4, 1) + " %"});
    }
    for (const std::string& curve : notes.CurveLines) lines.push_back({curve, "", "", TLineKind::Span});
    lines.push_back({outside, "", "", TLineKind::Span});
    return lines;
  }
  const int decimals = DecimalsFor(s.Summary);
  lines.push_back({StatisticMeanLabels[index], Number(s.Summary.Mean, decimals),
                   TheoryValue(s.Summary.TheoryMean, decimals, notes.MeanExact)});
  lines.push_back({"SD of sample " + plural, Number(s.Summary.Sd, decimals),
                   TheoryValue(s.Summary.TheorySd, decimals, notes.SdExact)});
  // An approximate law's own skewness (a normal's 0) is not the statistic's.
  lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                   TheoryValue(notes.SkewnessExact ? s.Summary.TheorySkewness : std::numeric_limits<double>::quiet_NaN(),
                               SkewnessDecimals)});
  addCompare();
  addCompareSkewness();
  // Said once, not after every value, so that theory's column stays narrow.
  if ((!notes.Exact && !notes.CurveNamesLaw) || !notes.CompareExact)
    lines.push_back({ApproximateText, "", "", TLineKind::Span});
  for (const std::string& curve : notes.CurveLines) lines.push_back({curve, "", "", TLineKind::Span});
  lines.push_back({outside, "", "", TLineKind::Span});
  return lines;
}

}  // namespace

TStatisticsText::TStatisticsText(const TRunStats& stats, const TStatisticsNotes& notes)
    : lines_(StatLines(stats, notes)) {}

TStatisticsNotes TStatisticsText::NotesOf(const TRun& run, bool theoryCurve, bool populationCurve) {
  TStatisticsNotes notes;
  if (theoryCurve) {
    notes.CurveLines.push_back(TheoryCurveNote(run));
    notes.CurveNamesLaw = true;
  }
  if (const std::string population = PopulationCurveNote(run.Dist()); populationCurve && !population.empty())
    notes.CurveLines.push_back(population);
  notes.Skewness = !(run.Shape() == TRunShape{});
  const TStatisticTheory& theory = run.Theory();
  const TStatisticTheory* compare = run.CompareTheory();
  notes.Exact = TheoryLaw(theory) != TCurveLaw::Approximate;
  notes.CompareExact = !compare || TheoryLaw(*compare) != TCurveLaw::Approximate;
  if (StatisticRow(run.Shape().Statistic).AgainstStandardError) {
    // The mean's lines are the population's mu, sigma and gamma over the
    // root of m, the sample mean's own moments whatever its law; its shares
    // are the normal's.
    notes.SharesExact = theory.NormalExact();
    return notes;
  }
  notes.MeanExact = theory.MeanExact();
  notes.SdExact = theory.SdExact();
  notes.SkewnessExact = theory.SkewnessExact();
  if (compare) {
    notes.CompareMeanExact = compare->MeanExact();
    notes.CompareSdExact = compare->SdExact();
    notes.CompareSkewnessExact = compare->SkewnessExact();
  }
  return notes;
}

std::string TStatisticsText::Number(double value, int decimals) {
  if (!(std::fabs(value) < Unshown)) return Dash;
  std::string text =
      decimals >= 0 && std::fabs(value) < 1e15 ? FormatFixed(value, decimals) : FormatGeneral(value, NumberDigits);
  // A value that rounds to zero is shown without a sign: "0.0000", not "-0.0000".
  return UnsignedZero(std::move(text));
}

std::string TStatisticsText::Line() const {
  const std::vector<TStatLine>& lines = lines_;
  // Labels continue the sentence; abbreviations such as "SD" stay as they are.
  const auto lowered = [](std::string text) {
    if (text.size() > 1 && !std::isupper(static_cast<unsigned char>(text[1])))
      text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  };
  std::string text = lines[0].Label;
  for (size_t i = 1; i < lines.size(); ++i) {
    text += "; " + lowered(lines[i].Label);
    if (lines[i].Kind == TLineKind::Row) text += " " + lines[i].Observed + " (" + lines[i].Theory + ")";
  }
  return text + "; " + lowered(lines[0].Theory);
}
