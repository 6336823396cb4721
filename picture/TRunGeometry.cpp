#include "picture/TRunGeometry.h"

#include <cmath>

#include "platform/EArithError.h"
#include "platform/FloatMath.h"
#include "prob/StatisticSupport.h"
#include "prob/TStatisticTheory.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// The statistic's axis: where its values can lie, and mu for the mean (also
// where theory gives the mean no law), else theory's mean of the statistic.
THistogramAxis StatisticAxis(const TRun& run) {
  const TProbDist& dist = run.Dist();
  const TStatistic statistic = run.Shape().Statistic;
  const TSupport support = StatisticSupport(dist, statistic, run.Observations());
  THistogramAxis axis{support.Lower, support.Upper};
  const TStatisticTheory& theory = run.Theory();
  try {
    if (StatisticRow(statistic).AveragesToMu() && dist.HasMean())
      axis.Centre = dist.Mean();
    else if (theory.Known())
      axis.Centre = theory.Mean();
  } catch (const EArithError&) {
    // A mean beyond the double range marks nothing.
  }
  if (!std::isfinite(axis.Centre)) axis.Centre = THistogramAxis{}.Centre;
  return axis;
}

}  // namespace

TRunGeometry::TRunGeometry(const TRun& run, int width, int height) {
  const int hw = width / 2;
  const int hh = height / 2;
  const auto r = [](double x) { return static_cast<int>(FRound(x)); };
  IndHist = THistogramGeometry(run.IndHist, {r(0.2 * hw), r(0.2 * hh), r(0.8 * hw), r(0.8 * hh)});
  CumHist = THistogramGeometry(run.CumHist, {r(0.2 * hw), r(1.2 * hh), r(0.8 * hw), r(1.8 * hh)});
  StatHist = THistogramGeometry(run.StatHist, {r(1.1 * hw), r(0.5 * hh), r(1.9 * hw), r(1.5 * hh)});
  if (!run.Ready()) return;
  const TDistType kind = run.Dist().DistType;
  const TSupport values = KindRow(kind).Does->Support(run.Dist());
  IndHist.Axis = CumHist.Axis = THistogramAxis{values.Lower, values.Upper};
  StatHist.Axis = StatisticAxis(run);
  // Whole-number bins put a bar half a step either side of each value.
  if (run.Shape().WholeNumberBins && IsDiscreteKind(kind)) {
    IndHist.Axis.Slack = CumHist.Axis.Slack = 0.5;
    const TStatisticLattice lattice = StatisticRow(run.Shape().Statistic).Lattice(run.Observations(), values.Lower);
    if (lattice.PerUnit > 0) StatHist.Axis.Slack = 0.5 / static_cast<double>(lattice.PerUnit);
  }
}
