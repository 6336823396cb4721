/*
 * Turns a run into tab-separated text: a head of settings and column names, then one line per
 * iteration. Statistics are read from the run's stored rows, while observations are drawn again
 * one row at a time, so memory stays at one row however long the run. The head and the row writer
 * must get the same withValues, since both derive their columns from it and from the run's
 * Compare.
 */
#include "sim/TRunExport.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/TextConv.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// The longest shortest-round-trip text of a double: "-2.2250738585072014e-308".
constexpr size_t MaxNumberText = 24;

// A t of a sample without spread is infinite or undefined: an empty cell,
// which a spreadsheet leaves out of its sums as the statistics do.
std::string NumberText(double x, char separator) {
  return std::isfinite(x) ? FloatToStrShortest(x, separator) : std::string();
}

}  // namespace

void WriteRunDataHead(std::ostream& out, const TRun& run, const std::string& distribution, char separator,
                      bool withValues) {
  const TProbDist& dist = run.Dist();
  out << "distribution\t" << distribution << '\n';
  for (int slot : ParamSlots)
    if (UsesSlot(dist.ParamSet, slot))
      out << ParamKey(slot) << '\t' << NumberText(dist.Params[slot], separator) << '\n';
  out << "seed\t" << run.Seed() << '\n';
  out << "observations\t" << run.Observations() << '\n';
  if (!withValues) out << "note\tThe observations are left out: with them the text would be too large.\n";
  const char* const key = StatisticKeys[StatisticIndex(run.Shape().Statistic)];
  const int compare = run.Shape().Compare;
  out << "\niteration\t" << key;
  // Median with Compare 5 gives the column median_first_5; the row writer tests the same
  // condition, which keeps cells under their names.
  if (compare > 0) out << '\t' << key << "_first_" << compare;
  if (withValues)
    for (int j = 1; j <= run.Observations(); ++j) out << "\tx" << j;
  out << '\n';
}

bool WriteRunDataRows(std::ostream& out, const TRun& run, char separator, int first, int last, bool withValues,
                      const std::function<bool(int)>& progress) {
  const int compare = run.Shape().Compare;
  std::vector<double> row(withValues ? run.Observations() : 0);
  std::string line;
  // An empty range, first above last, writes nothing and returns true.
  for (int k = first; k <= last; ++k) {
    line = std::to_string(k);
    line += '\t';
    line += NumberText(run.RowStatistic(k), separator);
    if (compare > 0) {
      line += '\t';
      line += NumberText(run.RowCompare(k), separator);
    }
    if (withValues) {
      run.RowValues(k, row.data());
      for (double x : row) {
        line += '\t';
        line += NumberText(x, separator);
      }
    }
    line += '\n';
    out << line;
    // Asked only after a whole line is out, so a stopped caller can resume at k + 1. A stop at the
    // last row also returns false, though every line is written.
    if (progress && !progress(k)) return false;
  }
  return true;
}

bool WriteRunData(std::ostream& out, const TRun& run, const std::string& distribution, char separator,
                  int lastIteration, bool withValues, const std::function<bool(int)>& progress) {
  WriteRunDataHead(out, run, distribution, separator, withValues);
  return WriteRunDataRows(out, run, separator, 1, lastIteration, withValues, progress);
}

size_t RunDataSizeBound(const TRun& run, int lastIteration) {
  // Room for the row number and newline, then both statistics and the values, each with its tab:
  // 10 observations give 12 + 12 * 25 = 312 bytes.
  const size_t perLine = 12 + (size_t(run.Observations()) + 2) * (MaxNumberText + 1);
  return 1024 + size_t(run.Observations()) * 8 + perLine * size_t(lastIteration);
}
