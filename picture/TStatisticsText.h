#pragma once

#include <string>
#include <vector>

class TRun;
struct TRunStats;

// What the statistics say beyond TRunStats (TStatisticsText::Line), and
// which of theory's values are exact: the statistics' marks and the
// summary's exact or approximate column (TRunSummary) both read these.
struct TStatisticsNotes {
  bool Skewness = false;      // the mean's skewness line, under its other lines; the other statistics always have one
  // False where theory's law of the statistic, or of the first Compare
  // values' statistic, is only an approximation (RunLegend.h: TheoryLaw):
  // another statistic than the mean then has a line that says so
  // (ApproximateText).
  bool Exact = true;
  bool CompareExact = true;
  // What the curves drawn over the bars show (RunLegend.h: TheoryCurveNote,
  // PopulationCurveNote), each a line of its own before the values outside.
  std::vector<std::string> CurveLines;
  // False where theory's mean, or sd, of the statistic (of the first Compare
  // values' statistic) only approximates the statistic's own: it is then
  // written with "≈" before it. The mean's own lines, mu, sigma / sqrt(m)
  // and gamma / sqrt(m), are always exact.
  bool MeanExact = true;
  bool SdExact = true;
  bool CompareMeanExact = true;
  bool CompareSdExact = true;
  // False where theory's skewness is only its approximate law's: it is then
  // not shown.
  bool SkewnessExact = true;
  bool CompareSkewnessExact = true;
  // The mean's shares within 1 and 2 standard errors are the normal's: true
  // where that normal is the mean's exact law.
  bool SharesExact = true;
  // True where CurveLines begins with the Theory Curve's line, which names
  // its law: an approximate law is then said there and not again.
  bool CurveNamesLaw = false;
};

// The statistics' line for a statistic whose theory is only approximate.
inline constexpr char ApproximateText[] = "Theory's law is approximate (dashed curve)";

// Where a line of the statistics goes: the head (iteration; seed as theory)
// spans the label and value columns, a Span line (label only) all of them.
enum class TLineKind { Head, Row, Span };

// One line of the statistics: label, the sample statistics' value, theory's value.
struct TStatLine {
  std::string Label, Observed, Theory;
  TLineKind Kind = TLineKind::Row;
};

// The words and numbers of a run's statistics, with the user's decimal
// separator: the mean's lines as they have always been (with, away from the
// start shape, the first Compare values' mean and SD and the skewness of
// both), the other statistics' mean, SD and skewness against theory's, with
// the first Compare values' the same, then the values outside the ranges. A
// value that is NaN or infinite reads as an en dash, one that rounds to zero
// has no sign; theory's values that only approximate the statistic's own
// read "≈ 1.000".
class TStatisticsText {
 public:
  // A moment this large stands for infinity.
  static constexpr double Unshown = 1e300;

  // The statistics of `stats`, with what `notes` says the run adds.
  TStatisticsText(const TRunStats& stats, const TStatisticsNotes& notes = {});

  // What `run` adds to its statistics: skewness away from the start shape,
  // whether theory's laws and moments are exact, and what the curves drawn show.
  static TStatisticsNotes NotesOf(const TRun& run, bool theoryCurve = false, bool populationCurve = false);

  // The lines, the head (iteration, seed) first, for setting in a band.
  const std::vector<TStatLine>& Lines() const { return lines_; }

  // The lines as one line of plain text, the seed last.
  std::string Line() const;

  // value with `decimals` fixed decimals, or with 4 significant digits when
  // decimals < 0 or the value is too large for fixed notation; an en dash
  // for a value not below Unshown in size.
  static std::string Number(double value, int decimals);

 private:
  std::vector<TStatLine> lines_;
};
