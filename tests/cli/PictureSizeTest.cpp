#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/TCommandLine.h"
#include "picture/TCanvas.h"
#include "picture/TRunPicture.h"
#include "picture/TStatisticsLayout.h"
#include "picture/TStatisticsText.h"
#include "platform/TextConv.h"
#include "prob/kinds/KindTable.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRun.h"

namespace {

// Runs of 10 values per sample at each kind's start values, at their last
// sample, one for each statistic the kind can show.
std::vector<std::unique_ptr<TRun>> EveryKindAndStatistic() {
  std::vector<std::unique_ptr<TRun>> runs;
  for (int kind = 0; kind < dtData; ++kind)
    for (int s = 0; s < StatisticCount; ++s) {
      TProbDist dist;
      dist.SetDistType(static_cast<TDistType>(kind));
      dist.Params = StartParams;
      TRunShape shape;
      shape.Statistic = static_cast<TStatistic>(s);
      if (!StatisticProblem(shape.Statistic, dist, 10).empty()) continue;
      uint32_t stream = 12345;
      runs.push_back(std::make_unique<TRun>());
      runs.back()->Reset(dist, 10, MaxIterations, 10, 10, stream, shape);
      runs.back()->StepTo(MaxIterations, stream);
    }
  return runs;
}

// Whether a picture of width x height logical pixels sets every line of
// `run`'s statistics whole in its band, theory's column too, at 100 %.
bool LinesFit(const TRun& run, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  TCanvas canvas(&image);
  const TRect band = TRunPicture(run, canvas).StatisticsBand();
  const TStatisticsLayout layout = TStatisticsLayout::Choose(
      canvas, TStatisticsText(run.Stats(), TStatisticsText::NotesOf(run)).Lines(), 1.0, band);
  return layout.Form != TStatisticsLayout::TForm::NoTheory &&
         layout.Width <= band.Right - band.Left - 2 * TStatisticsLayout::Margin &&
         layout.ShownLines(band) == layout.LineCount;
}

// The smallest picture the command line draws shows every line for every
// kind and statistic, and a tenth less in either direction does not: the
// limit is the smallest that works, not a guess. A statistics text that grows
// needs the limit raised with it.
TEST(PictureSizeTest, TheSmallestPictureIsTheSmallestThatShowsEveryLine) {
  const std::vector<std::unique_ptr<TRun>> runs = EveryKindAndStatistic();
  ASSERT_GT(runs.size(), 100u);
  const auto allFit = [&](int width, int height) {
    for (const auto& run : runs)
      if (!LinesFit(*run, width, height)) return false;
    return true;
  };
  EXPECT_TRUE(allFit(MinPictureWidth, MinPictureHeight));
  EXPECT_TRUE(allFit(DefaultPictureWidth, DefaultPictureHeight));
  EXPECT_FALSE(allFit(MinPictureWidth * 9 / 10, MinPictureHeight));
  EXPECT_FALSE(allFit(MinPictureWidth, MinPictureHeight * 9 / 10));
  EXPECT_FALSE(allFit(300, 200)) << "the size a user found short of numbers";

  // What --help and the man page say of it.
  const std::string limit = IntToStr(MinPictureWidth) + "x" + IntToStr(MinPictureHeight);
  EXPECT_NE(std::string(UsageText).find("at least " + limit), std::string::npos);
  std::ifstream man(std::string(SAMPLORA_SOURCE_DIR) + "/packaging/samplora-demo.1.in");
  std::stringstream text;
  text << man.rdbuf();
  EXPECT_NE(text.str().find("at least " + limit), std::string::npos);
}

}  // namespace
