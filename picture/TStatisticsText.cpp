#include "picture/TStatisticsText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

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

// Between two numbers on one line: a semicolon where the decimal separator
// is a comma, so that "1,5; 0,2" reads as two numbers.
std::string PairSeparator() { return DecimalSeparator() == ',' ? "; " : ", "; }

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

// What theory says of a kind without a mean, or with an infinite sigma.
const char* const NoMeanText = "\u03bc: does not exist \u2014 the sample mean does not settle";
const char* const InfiniteSigmaText = "\u03c3: infinite";


int DecimalsFor(const TStatisticSummary& summary) {
  return DecimalsFor(std::isfinite(summary.TheorySd) && summary.TheorySd > 0.0 ? summary.TheorySd : summary.Sd);
}

std::string TheoryValue(double value, int decimals) { return "theory " + Number(value, decimals); }

// The mean's lines as they have always been, and for a run away from the start
// shape the first Compare values' mean and SD and the skewness against
// gamma / sqrt(m) among them; the other statistics their mean, SD and skewness
// against theory's, then the first Compare values'. Last the values outside
// the ranges.
std::vector<TStatLine> StatLines(const TRunStats& s, const TStatisticsNotes& notes) {
  const std::string plural = StatisticPlurals[StatisticIndex(s.Statistic)];
  std::string outside =
      "Outside the range: " + IntToStr(s.ValuesOutside) + " values, " + IntToStr(s.MeansOutside) + " " + plural;
  if (s.Summary.NonFinite > 0) outside += " (" + IntToStr(s.Summary.NonFinite) + " not finite)";
  std::vector<TStatLine> lines = {{"Iteration " + IntToStr(s.Iteration) + " of " + IntToStr(s.Iterations), "",
                                   "Seed " + IntToStr(s.Seed), TLineKind::Head}};
  // The first Compare values' mean and SD; beside the mean's symbols theory's
  // column needs no word, and the shorter line keeps the table unwrapped.
  const auto addCompare = [&](bool saysTheory) {
    if (s.Compare <= 0) return;
    const TStatisticSummary& c = s.CompareSummary;
    const int decimals = DecimalsFor(c);
    const std::string pair = PairSeparator();
    std::string theory = Number(c.TheoryMean, decimals) + pair + Number(c.TheorySd, decimals);
    if (saysTheory) theory = "theory " + theory;
    lines.push_back({CompareTitle(s.Compare), Number(c.Mean, decimals) + pair + Number(c.Sd, decimals), theory});
  };
  if (StatisticRow(s.Statistic).AgainstStandardError) {
    const bool seKnown = s.StandardError < Unshown && std::isfinite(s.StandardError);
    const int decimals = DecimalsFor(s.StandardError);
    lines.push_back({"Mean of sample means", Number(s.Summary.Mean, decimals),
                     s.HasMean ? "\u03bc = " + Number(s.Mu, decimals) : NoMeanText});
    lines.push_back({"SD of sample means", Number(s.Summary.Sd, decimals),
                     s.SigmaFinite ? "\u03c3/\u221am = " + Number(s.StandardError, decimals) : InfiniteSigmaText});
    // Away from the start shape the comparison and the skewness come before
    // the shares, so that a small band drops the shares first.
    if (notes.Skewness) {
      addCompare(false);
      lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                       "\u03b3/\u221am = " + Number(s.Summary.TheorySkewness, SkewnessDecimals)});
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
  lines.push_back({StatisticMeanLabels[StatisticIndex(s.Statistic)], Number(s.Summary.Mean, decimals),
                   TheoryValue(s.Summary.TheoryMean, decimals)});
  lines.push_back({"SD of sample " + plural, Number(s.Summary.Sd, decimals),
                   TheoryValue(s.Summary.TheorySd, decimals)});
  // An approximate law's own skewness (a normal's 0) is not the statistic's;
  // the sum's and z's, gamma / sqrt(m), are exact whatever the law.
  const bool skewKnown = notes.Exact || StatisticRow(s.Statistic).SkewnessKnown;
  lines.push_back({"Skewness", Number(s.Summary.Skewness, SkewnessDecimals),
                   TheoryValue(skewKnown ? s.Summary.TheorySkewness : std::numeric_limits<double>::quiet_NaN(), SkewnessDecimals)});
  addCompare(true);
  // Said once, not after every value, so that theory's column stays narrow.
  if (!notes.Exact || !notes.CompareExact) lines.push_back({ApproximateText, "", "", TLineKind::Span});
  for (const std::string& curve : notes.CurveLines) lines.push_back({curve, "", "", TLineKind::Span});
  lines.push_back({outside, "", "", TLineKind::Span});
  return lines;
}

// True unless theory's law of the statistic is only an approximation.
bool LawExact(const TStatisticTheory& theory) { return theory.Exact() || !theory.Known(); }

}  // namespace

TStatisticsText::TStatisticsText(const TRunStats& stats, const TStatisticsNotes& notes)
    : lines_(StatLines(stats, notes)) {}

TStatisticsNotes TStatisticsText::NotesOf(const TRun& run, bool theoryCurve, bool populationCurve) {
  TStatisticsNotes notes;
  if (theoryCurve) notes.CurveLines.push_back(TheoryCurveNote(run));
  if (const std::string population = PopulationCurveNote(run.Dist()); populationCurve && !population.empty())
    notes.CurveLines.push_back(population);
  notes.Skewness = !(run.Shape() == TRunShape{});
  notes.Exact = LawExact(run.Theory());
  if (const TStatisticTheory* compare = run.CompareTheory()) notes.CompareExact = LawExact(*compare);
  return notes;
}

std::string TStatisticsText::Number(double value, int decimals) {
  if (!(std::fabs(value) < Unshown)) return Dash;
  if (decimals >= 0 && std::fabs(value) < 1e15) return FormatFixed(value, decimals);
  return FormatGeneral(value, NumberDigits);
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
