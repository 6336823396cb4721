#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture/TRunCurves.h"
#include "picture/TRunGeometry.h"
#include "picture/TStatisticsLayout.h"
#include "picture/TStatisticsText.h"
#include "platform/TRect.h"

class TCanvas;
class TRun;
struct TRunStats;

// What is drawn over the three histograms of a run.
struct TPictureOptions {
  bool Statistics = true;        // the statistics text above the x-mean histogram
  bool TheoryCurve = false;      // theory's curve over the statistic's histogram; the mean's N(mu, sigma^2/m) with ticks
  bool PopulationCurve = false;  // expected counts over the individual and cumulative histograms
  bool Caption = false;          // what the picture shows (RunCaption) at the bottom, under the x-mean histogram
  double Scale = 1.0;            // multiplies text size and line widths; > 0
  int ShownWidth = 0;            // logical pixels of the image on screen; 0: all of it
  // Theory's curve values not worked out before are left to the owner
  // (TRunPicture::PendingCurve) instead of being worked out while drawing.
  bool CurveLater = false;
};

// How the statistics are set in their band (TRunPicture::FitStatistics).
struct TStatisticsFit {
  int FontPixels = 0;    // at least TCanvas::FontPixels, their size at 100 %
  bool Wrapped = false;  // theory's values on lines of their own, under the means'
  bool Theory = true;    // theory's column, with the seed, is shown
  int Lines = 0;         // lines drawn: those the bands' heights hold
  bool Overflow = false;  // some of them continue under the histogram
  TRect Band;             // where they are set: StatisticsBand, or wider when zoomed text needs it
  TRect Under;            // and where they continue: OverflowBand, or wider with Band
};

// The picture of a run on one canvas: its three histograms where its geometry
// puts them, and over them the teaching layer, statistics text and theory
// curves, and the caption if asked for. Curves and ticks are ColorCrimson,
// 2 px wide (times Scale), clipped to their histogram's frame, dashed where
// theory's law is an approximation (except the mean's normal curve); each
// histogram's bars are scaled so that its curves' highest points fit too; the
// text is black on white, the statistics in the band above the x-mean
// histogram, the caption in CaptionBand. No text is smaller than at 100 %.
// The run shows the statistic its shape names; with its start shape (the
// mean, nothing compared) picture and texts are those of the mean alone.
// The run and the canvas must outlive the picture; neither the run nor
// another picture of it is changed by drawing one.
class TRunPicture {
 public:
  // The run laid out over the whole canvas (TRunGeometry at its size).
  TRunPicture(const TRun& run, TCanvas& canvas);
  // The run laid out as `geometry` says.
  TRunPicture(const TRun& run, TCanvas& canvas, const TRunGeometry& geometry);

  // Where the histograms lie.
  const TRunGeometry& Geometry() const { return geometry_; }

  // Paints the individual histogram yellow, the cumulative one green and the
  // statistic's one blue, with lines and labels options.Scale times their
  // size, over it the first Compare values' statistic as an orange outline
  // when the run compares, then what Draw(options) adds.
  void DrawAll(const TPictureOptions& options) const;

  // Draws what `options` turns on, then refreshes the canvas; with every
  // option off, or no iteration shown, it draws nothing. Requires the three
  // histograms painted on the canvas where the geometry puts them, at the
  // scales DrawAll gives them for the same options (with no curve higher
  // than its bars: their fullest bins). Turning
  // Statistics or Caption off needs their band cleared (the histograms do
  // not cover it).
  void Draw(const TPictureOptions& options) const;

  // The counts DrawAll scales each histogram's bars to with `options`: the
  // fullest bin, or the highest point of a curve shown over it where that is
  // higher (TRunCurves::Scales).
  TCountScales Scales(const TPictureOptions& options) const;

  // What theory's curve still needs worked out when `options` leave it for
  // later; nothing when it is shown or cannot be.
  std::optional<TCurveWork> PendingCurve(const TPictureOptions& options) const;

  // The image pixels the statistics may use (right and bottom edges
  // excluded): from the image's top down to the x-mean frame's top, from the
  // x-mean frame's left to the image's right edge, or to shownWidth when that
  // is positive and smaller.
  TRect StatisticsBand(int shownWidth = 0) const;

  // How DrawAll sets the statistics at zoom `scale` (> 0) in
  // StatisticsBand(shownWidth): never smaller than at 100 %; where the table
  // does not fit the band at the zoomed size, the lines it cannot hold go on
  // in OverflowBand (unless the caption is shown there), at the largest size
  // at which the table fits both, else wrapped, else without theory's column.
  // Zoomed text those cannot hold at its size may take the bands from the
  // individual histogram's right (above) and CaptionBand (under), where it
  // is larger there. Fit.Band and Fit.Under say which were taken.
  // The statistics hold the lines of the curves `curves` turns on. Requires
  // run.CurrentIter() >= 1.
  TStatisticsFit FitStatistics(double scale, int shownWidth = 0, bool caption = false,
                               const TPictureOptions& curves = {}) const;

  // Where the statistics go on when the band above the x-mean histogram
  // cannot hold them: CaptionBand(scale, shownWidth) from the left edge of
  // StatisticsBand(shownWidth), so that the columns line up.
  TRect OverflowBand(double scale, int shownWidth = 0) const;

  // The image pixels the caption may use (right and bottom edges excluded):
  // from below the x-mean histogram's range labels at zoom `scale` down to
  // the image's bottom, from a little right of the cumulative histogram's
  // frame to StatisticsBand(shownWidth)'s right edge.
  TRect CaptionBand(double scale, int shownWidth = 0) const;

  // The statistics of the iteration shown as one line of plain text.
  // Requires run.CurrentIter() >= 1.
  std::string StatisticsText() const;

  // What the picture shows, for a screen reader: the iteration, each
  // histogram's range and fullest bin (the lowest of equally full ones), then
  // the statistics. Requires run.CurrentIter() >= 1.
  std::string Description() const;

  // One line of text for `stats`, with the user's decimal separator; a value
  // that is NaN or infinite reads as an en dash. `notes` says what the run
  // adds (StatisticsText gives the run's own).
  static std::string StatisticsLine(const TRunStats& stats, const TStatisticsNotes& notes = {});

 private:
  // Draw, with the scales already worked out for `options`.
  void DrawOver(const TPictureOptions& options, const TCountScales& scales) const;
  // The statistics' layout and the bands it is set in.
  struct TStatisticsPlace {
    TStatisticsLayout Layout;
    TRect Band, Overflow;
  };
  TStatisticsPlace PlaceStatistics(double scale, int shownWidth, bool caption, const TPictureOptions& curves) const;
  void DrawStatistics(const TPictureOptions& options, double scale) const;
  void DrawCaption(double scale, int shownWidth) const;

  const TRun& run_;
  TCanvas& canvas_;
  TRunGeometry geometry_;
};
