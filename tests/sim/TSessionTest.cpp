#include "sim/TSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/EArithError.h"
#include "platform/FloatMath.h"
#include "platform/Random.h"
#include "platform/TextConv.h"
#include "prob/TStatisticTheory.h"
#include "sim/TRunExport.h"
#include "tests/HistogramCounts.h"

namespace {

namespace fs = std::filesystem;

// Slots that are not listed keep the defaults of TRunSettings. Seed is left unset, so a reset
// continues the session's own stream; a test that wants a fixed start sets Seed itself.
TRunSettings Settings(TDistType kind, std::initializer_list<std::pair<int, double>> params, int observations,
                      int samples = MaxIterations) {
  TRunSettings s;
  s.Kind = kind;
  for (const auto& [slot, value] : params) s.Params[slot] = value;
  s.Observations = observations;
  s.Samples = samples;
  return s;
}

// A run made the plain way: the same settings, stepped one iteration at a
// time from a stream of its own at `seed`.
struct TOneByOne {
  TRun run;
  TOneByOne(const TRunSettings& s, uint32_t seed, int k) {
    uint32_t state = seed;
    run.Reset(s.Dist(), s.Observations, s.Samples, s.Bins, s.MeanBins, seed);
    for (int it = 1; it <= k; ++it) run.StepTo(it, state);
  }
};

void ExpectSameRun(const TRun& got, const TRun& expected) {
  ASSERT_EQ(got.CurrentIter(), expected.CurrentIter());
  EXPECT_EQ(Counts(got.IndHist), Counts(expected.IndHist));
  EXPECT_EQ(Counts(got.CumHist), Counts(expected.CumHist));
  EXPECT_EQ(Counts(got.StatHist), Counts(expected.StatHist));
  for (int k = 1; k <= expected.CurrentIter(); ++k) ASSERT_EQ(got.RowStatistic(k), expected.RowStatistic(k)) << k;
}

// Binary mode keeps the line ends as written, so the result can be compared byte for byte with
// DataText. A missing file also gives an empty string, so absence has to be tested with
// fs::exists.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private folder, removed afterwards.
struct TTempDir {
  fs::path path;
  TTempDir() {
    // The object's address keeps two folders that exist at once in one process apart, even if rand
    // repeats a number.
    path = fs::temp_directory_path() / ("samplora-session-" + std::to_string(std::rand()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TTempDir() { fs::remove_all(path); }
  bool Empty() const { return fs::is_empty(path); }
};

// Fails the way a POSIX write does, with -1 and the reason in errno. The save tests expect that
// reason as text in the message.
long FailWithNoSpace(int, const char*, size_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace

TEST(SessionTest, ResetWithASeedShowsIterationOneAndTheStreamGoesOnAfterIt) {
  TSession session(7);
  TRunSettings s = Settings(dtExponential, {{SlotLambda, 2}}, 30);
  s.Seed = 12345;
  session.Reset(s);
  ASSERT_TRUE(session.Ready());
  EXPECT_EQ(session.Wanted(), 1);
  EXPECT_EQ(session.Run().Seed(), 12345u);
  // One row of 30 exponential values takes 30 draws, one for each value.
  EXPECT_EQ(session.StreamState(), RandSkip(12345, 30));
  ExpectSameRun(session.Run(), TOneByOne(s, 12345, 1).run);

  // Without a seed the next run continues the stream, so it differs.
  s.Seed.reset();
  session.Reset(s);
  EXPECT_EQ(session.Run().Seed(), RandSkip(12345, 30));
  EXPECT_EQ(session.Settings().Seed, RandSkip(12345, 30)) << "the settings in force name their seed";
}

TEST(SessionTest, SteppingBackAndForthEqualsSteppingOneByOne) {
  TSession session(99);
  const TRunSettings s = Settings(dtBinomial, {{SlotN, 10}, {SlotP, 0.3}}, 20);
  session.Reset(s);
  // The order covers a step forward, one back, one past the rows drawn so far, a repeat, the first
  // row and new rows again. The second 9 is the one step that must report Unchanged.
  for (int k : {5, 2, 9, 9, 1, 12}) {
    SCOPED_TRACE(k);
    const int before = session.Run().CurrentIter();
    EXPECT_EQ(session.GoTo(k), k == before ? TSession::TStep::Unchanged : TSession::TStep::Shown);
    EXPECT_EQ(session.Wanted(), k);
    ExpectSameRun(session.Run(), TOneByOne(s, 99, k).run);
  }
  EXPECT_EQ(session.GoTo(12), TSession::TStep::Unchanged);
  EXPECT_EQ(session.GoTo(100000), TSession::TStep::Shown) << "clamped to the last iteration";
  EXPECT_EQ(session.Wanted(), MaxIterations);
}

// Each session draws from its own stream: sessions stepped in turn, one of them
// drawing in the background meanwhile, give the data and stream state each
// gives alone, and the seed source RandSeed never moves. A step of 0 is a
// Reset without a seed, which continues the session's stream.
TEST(SessionTest, SessionsSteppedInTurnGiveWhatEachGivesAloneAndNeverMoveTheSeedSource) {
  struct TPlan {
    TRunSettings settings;
    uint32_t seed;
    std::vector<int> steps;
  };
  const TPlan plans[] = {
      // Rows of 10^6 and 4 * 10^5 draws: long steps, drawn in the background,
      // the two at the same time.
      {Settings(dtBinomial, {{SlotN, 1000}, {SlotP, 0.5}}, 1000, 40), 2024, {30, 5, 0, 31}},
      {Settings(dtBinomial, {{SlotN, 400}, {SlotP, 0.1}}, 1000, 40), 9, {26, 0, 28, 3}},
      {Settings(dtGamma, {{SlotGammaK, 0.7}, {SlotGammaTheta, 2}}, 25), 77, {3, 60, 2, 0, 61}},
      {Settings(dtNormal, {{SlotMu, 1}, {SlotSigmaSq, 4}}, 7), 5, {10, 4, 20}},
      {Settings(dtPoisson, {{SlotPoissonLambda, 3.5}}, 12), 5, {0, 9, 40}},
  };
  constexpr uint32_t Source = 0xC0FFEEu;
  RandSeed = Source;
  const auto take = [](TSession& session, const TPlan& plan, size_t j) {
    session.Finish();  // a long step of the last turn ends first
    if (plan.steps[j] == 0)
      session.Reset(plan.settings);
    else
      session.GoTo(plan.steps[j]);
  };
  struct TResult {
    std::string data;
    uint32_t state;
    uint32_t seed;
  };
  const auto result = [](TSession& session) {
    session.Finish();
    return TResult{session.DataText('.', SIZE_MAX), session.StreamState(), session.Run().Seed()};
  };

  std::vector<TResult> alone;
  for (const TPlan& plan : plans) {
    TSession session(plan.seed);
    session.Reset(plan.settings);
    for (size_t j = 0; j < plan.steps.size(); ++j) take(session, plan, j);
    alone.push_back(result(session));
  }
  EXPECT_EQ(RandSeed, Source);

  std::vector<std::unique_ptr<TSession>> sessions;
  for (const TPlan& plan : plans) {
    sessions.push_back(std::make_unique<TSession>(plan.seed));
    sessions.back()->Reset(plan.settings);
  }
  bool backgroundMeanwhile = false;
  for (size_t j = 0; j < 5; ++j) {
    for (size_t i = 0; i < std::size(plans); ++i) {
      if (j >= plans[i].steps.size()) continue;
      take(*sessions[i], plans[i], j);
      for (const auto& other : sessions) backgroundMeanwhile |= other.get() != sessions[i].get() && other->Stepping();
    }
  }
  EXPECT_TRUE(backgroundMeanwhile) << "no session drew in the background while another stepped";
  for (size_t i = 0; i < std::size(plans); ++i) {
    SCOPED_TRACE(DistNames[plans[i].settings.Kind]);
    const TResult together = result(*sessions[i]);
    EXPECT_EQ(together.seed, alone[i].seed);
    EXPECT_EQ(together.state, alone[i].state);
    EXPECT_TRUE(together.data == alone[i].data) << "the data differ from the session's alone";
  }
  EXPECT_EQ(RandSeed, Source) << "a session drew from the seed source";
}

TEST(SessionTest, AFailedResetLeavesNoRunAndAFailedStepKeepsTheLastGoodOne) {
  TSession session(1);
  // CheckSettings refuses p = 1 for this kind, so the settings are built by hand to reach the
  // failure inside Reset.
  EXPECT_THROW(session.Reset(Settings(dtGeometric, {{SlotP, 1}}, 10)), EArithError);
  EXPECT_FALSE(session.Ready());
  EXPECT_EQ(session.GoTo(3), TSession::TStep::Unchanged);

  // No valid setting fails after iteration 1, so the test breaks the run's own
  // distribution: every new row of two values about 1e308 overflows.
  session.Reset(Settings(dtNormal, {}, 2));
  session.GoTo(3);
  TProbDist& runDist = const_cast<TProbDist&>(session.Run().Dist());
  // With two observations near 1e308 the sum is about 2e308, above the largest double of about
  // 1.8e308.
  runDist.Params[SlotMu] = 1e308;
  EXPECT_THROW(session.GoTo(9), EArithError);
  EXPECT_EQ(session.Wanted(), 3);
  EXPECT_EQ(session.Run().CurrentIter(), 3);
  runDist.Params[SlotMu] = 0;
  EXPECT_EQ(session.GoTo(1), TSession::TStep::Shown) << "going back still works";
}

TEST(SessionTest, ALongStepRunsInTheBackgroundRetargetsAndEqualsOneGo) {
  // Each row is 1000 values of 1000 trials: 30 rows are 3 * 10^7 draws.
  TSession session(2024);
  const TRunSettings s = Settings(dtBinomial, {{SlotN, 1000}, {SlotP, 0.5}}, 1000);
  session.Reset(s);
  // Running means the call returned before the row was reached; the outcome comes later from
  // Finish.
  EXPECT_EQ(session.GoTo(30), TSession::TStep::Running);
  EXPECT_TRUE(session.Stepping());
  EXPECT_EQ(session.GoTo(12), TSession::TStep::Running);  // retarget while drawing
  EXPECT_EQ(session.Wanted(), 12);
  const TSessionReport report = session.Finish();
  EXPECT_TRUE(report.StepFinished);
  EXPECT_EQ(report.Error, "");
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(session.Run().CurrentIter(), 12);
  // Drawing may have passed row 12 before the new target arrived, so more rows than the 12 shown
  // can exist.
  const int drawn = session.Run().Generated();
  EXPECT_GE(drawn, 12);
  // A binomial value takes one draw per trial, so a row takes 1000 * 1000 draws and 12 rows move
  // the stream by 12,000,000.
  EXPECT_EQ(session.StreamState(), RandSkip(2024, uint64_t(drawn) * 1000 * 1000)) << "a row drawn twice or skipped";
  ExpectSameRun(session.Run(), TOneByOne(s, 2024, 12).run);
}

TEST(SessionTest, ACancelledLongStepKeepsItsRowsAndTheStreamGoesOnAfterThem) {
  TSession session(5);
  const TRunSettings s = Settings(dtBinomial, {{SlotN, 1000}, {SlotP, 0.5}}, 1000);
  session.Reset(s);
  session.GoTo(MaxIterations);
  session.Cancel();
  EXPECT_FALSE(session.Busy());
  // The target falls back to the iteration on show, although rows drawn before the cancel still
  // count in Generated.
  EXPECT_EQ(session.Wanted(), 1);
  EXPECT_EQ(session.Run().CurrentIter(), 1);
  const int drawn = session.Run().Generated();
  // The product is formed in 64 bits because 2148 rows would already exceed a 32-bit int.
  EXPECT_EQ(session.StreamState(), RandSkip(5, uint64_t(drawn) * 1000 * 1000));
  // The next step draws on from there: the same rows as without the cancel.
  if (drawn + 2 <= MaxIterations) {
    session.GoTo(drawn + 2);
    session.Finish();
    ExpectSameRun(session.Run(), TOneByOne(s, 5, drawn + 2).run);
  }
}

TEST(SessionTest, SavesWriteTheDataTextAllOrNothingWithTheSystemsReason) {
  TTempDir dir;
  TSession session(31);
  TRunSettings s = Settings(dtNormal, {{SlotMu, 5}, {SlotSigmaSq, 2}}, 3);
  session.Reset(s);
  session.GoTo(4);
  const fs::path good = dir.path / "run.tsv";
  // An empty string means that no error is known. This save is small and is complete on return, so
  // the file can be read at once.
  EXPECT_EQ(session.Save(good.string(), ','), "");
  EXPECT_EQ(Slurp(good), session.DataText(',', SIZE_MAX));
  EXPECT_NE(session.DataText('.', SIZE_MAX).find("x3"), std::string::npos);
  EXPECT_EQ(session.DataText('.', 10).find("x3"), std::string::npos) << "too large: means only";

  // A missing folder, and a path through a file (whose reason differs between
  // systems): each says why and writes nothing.
  const fs::path missing = dir.path / "missing" / "run.tsv";
  EXPECT_EQ(session.Save(missing.string(), '.'), SaveErrorText(missing.string(), "No such file or directory"));
  const fs::path throughFile = good / "run.tsv";
  const std::string message = session.Save(throughFile.string(), '.');
  // rfind with position 0 tests for a prefix. The next check asks for more than five further
  // characters, which is the system's reason in whatever wording.
  EXPECT_EQ(message.rfind(SaveErrorText(throughFile.string(), ""), 0), 0u) << message;
  EXPECT_GT(message.size(), SaveErrorText(throughFile.string(), "").size() + 5) << "the reason is missing";

  // A full disk: no file, not even an empty one, and an old file stays whole.
  TAtomicFile::SetWriteHook(FailWithNoSpace);
  const fs::path full = dir.path / "full.tsv";
  EXPECT_EQ(session.Save(full.string(), '.'), SaveErrorText(full.string(), "No space left on device"));
  const std::string before = Slurp(good);
  EXPECT_NE(session.Save(good.string(), '.'), "");
  // The hook is static, so left in place it would also fail the writes of later saves.
  TAtomicFile::SetWriteHook(nullptr);
  EXPECT_FALSE(fs::exists(full));
  EXPECT_EQ(Slurp(good), before);
  // The one entry left is run.tsv from the first save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << "a temporary file stayed";
}

TEST(SessionTest, ALargeSaveRunsInTheBackgroundAndACancelLeavesNoFile) {
  TTempDir dir;
  TSession session(8);
  // 10001 rows of 1000 values are about ten million numbers, enough for Save to return while it is
  // still writing.
  session.Reset(Settings(dtUniform, {{SlotA, 0}, {SlotB, 1}}, 1000, 10001));
  session.GoTo(10001);
  session.Finish();
  ASSERT_EQ(session.Run().CurrentIter(), 10001);
  const fs::path path = dir.path / "big.tsv";

  // Here the empty string says only that the save has started; a later failure arrives in the
  // report from Finish.
  EXPECT_EQ(session.Save(path.string(), '.'), "");
  EXPECT_TRUE(session.Saving());
  session.Cancel();
  EXPECT_FALSE(session.Busy());
  EXPECT_TRUE(dir.Empty());

  TAtomicFile::SetWriteHook(FailWithNoSpace);
  EXPECT_EQ(session.Save(path.string(), '.'), "");
  const TSessionReport report = session.Finish();
  // The hook is cleared after Finish, because the background save could otherwise write without it
  // and succeed.
  TAtomicFile::SetWriteHook(nullptr);
  EXPECT_TRUE(report.SaveFinished);
  EXPECT_EQ(report.Error, SaveErrorText(path.string(), "No space left on device"));
  EXPECT_TRUE(dir.Empty());
}

// A new statistic or comparison reaches the data text at once: its columns
// are named and hold each row's statistics, which read back bit for bit; t of
// a sample without spread is an empty cell.
TEST(SessionTest, ReshapedRunWritesItsStatisticColumns) {
  TSession session(7);
  session.Reset(Settings(dtBernoulli, {{SlotP, 0.2}}, 4));
  session.GoTo(60);
  const uint32_t stream = session.StreamState();
  session.Reshape({TStatistic::T, 2});
  EXPECT_EQ(session.StreamState(), stream);
  EXPECT_EQ(session.Settings().Shape.Statistic, TStatistic::T);
  std::istringstream text(session.DataText('.', SIZE_MAX));
  std::string line;
  while (std::getline(text, line) && line.rfind("iteration", 0) != 0) {
  }
  EXPECT_EQ(line, "iteration\tt\tt_first_2\tx1\tx2\tx3\tx4");
  int empty = 0;
  for (int k = 1; k <= 60 && std::getline(text, line); ++k) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u) << line;
    const double columns[] = {session.Run().RowStatistic(k), session.Run().RowCompare(k)};
    for (int c = 0; c < 2; ++c) {
      if (!std::isfinite(columns[c])) {
        EXPECT_EQ(cells[1 + c], "") << line;
        ++empty;
      } else {
        EXPECT_EQ(StrToFloat(cells[1 + c], '.'), columns[c]) << line;
      }
    }
  }
  EXPECT_GT(empty, 0) << "no sample without spread: the case is not covered";
  // Without a run there is nothing to reshape.
  TSession idle(7);
  EXPECT_NO_THROW(idle.Reshape({TStatistic::Median}));
}

namespace {

// 20000 samples of 1000 normal values, shown to the last: counting them again
// is 2 * 10^7 draws, more than a reshape makes at once.
TRunSettings LargeNormal() { return Settings(dtNormal, {{SlotMu, 0}, {SlotSigmaSq, 1}}, 1000, 20000); }

void ShowAll(TSession& session) {
  session.GoTo(session.Run().Iterations());
  session.Finish();
  ASSERT_EQ(session.Run().CurrentIter(), session.Run().Iterations());
}

}  // namespace

// While the rows are counted again the run shown keeps its old shape whole;
// a step asked for meanwhile is made once the new shape is in force, which
// then equals a run made in that shape from the start, from the same stream.
TEST(SessionTest, ALargeRecountRunsInTheBackgroundAndEqualsARunMadeInItsShape) {
  TSession session(31);
  const TRunSettings s = LargeNormal();
  session.Reset(s);
  ShowAll(session);
  const uint32_t stream = session.StreamState();
  const std::vector<int> means = Counts(session.Run().StatHist);
  const TRunShape median{TStatistic::Median};

  ASSERT_EQ(session.Reshape(median), TSession::TStep::Running);
  EXPECT_TRUE(session.Recounting());
  EXPECT_EQ(session.Run().Shape(), TRunShape{});
  EXPECT_EQ(session.Settings().Shape, TRunShape{});
  EXPECT_EQ(Counts(session.Run().StatHist), means);
  EXPECT_EQ(session.GoTo(12345), TSession::TStep::Running);
  EXPECT_EQ(session.Run().CurrentIter(), 20000) << "a step went on beside the recount";

  const TSessionReport report = session.Finish();
  EXPECT_TRUE(report.ReshapeFinished);
  EXPECT_FALSE(report.ReshapeError);
  EXPECT_EQ(report.Error, "");
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(session.Settings().Shape, median);
  EXPECT_EQ(session.Run().Shape(), median);
  EXPECT_EQ(session.StreamState(), stream);
  EXPECT_EQ(session.Wanted(), 12345);
  TRun fresh;
  uint32_t state = *session.Settings().Seed;
  fresh.Reset(s.Dist(), s.Observations, s.Samples, s.Bins, s.MeanBins, state, median);
  fresh.StepTo(12345, state);
  ExpectSameRun(session.Run(), fresh);
  EXPECT_EQ(Counts(session.Run().CumHist), Counts(fresh.CumHist));
  EXPECT_EQ(session.Run().Stats().Summary.Sd, fresh.Stats().Summary.Sd);
  EXPECT_EQ(session.Run().Stats().Summary.Skewness, fresh.Stats().Summary.Skewness);
}

// Esc during a recount: the run is the one shown before the choice, whole,
// at the sample shown, and a new choice starts from it.
TEST(SessionTest, ACancelledRecountLeavesTheRunInItsOldShape) {
  TSession session(32);
  session.Reset(LargeNormal());
  ShowAll(session);
  session.GoTo(15000);
  const std::vector<int> means = Counts(session.Run().StatHist), values = Counts(session.Run().CumHist);
  const TRunStats before = session.Run().Stats();

  ASSERT_EQ(session.Reshape({TStatistic::Median}), TSession::TStep::Running);
  session.GoTo(400);
  session.Cancel();
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(session.Settings().Shape, TRunShape{});
  EXPECT_EQ(session.Run().Shape(), TRunShape{});
  EXPECT_EQ(session.Run().CurrentIter(), 15000);
  EXPECT_EQ(session.Wanted(), 15000);
  EXPECT_EQ(Counts(session.Run().StatHist), means);
  EXPECT_EQ(Counts(session.Run().CumHist), values);
  EXPECT_EQ(session.Run().Stats().Summary.Mean, before.Summary.Mean);
  EXPECT_EQ(session.Poll().ReshapeFinished, false) << "the cancelled recount still reported";

  // Choosing the shape in force again during a recount ends it too.
  ASSERT_EQ(session.Reshape({TStatistic::Max}), TSession::TStep::Running);
  EXPECT_EQ(session.Reshape({}), TSession::TStep::Unchanged);
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(Counts(session.Run().StatHist), means);
}

// A row whose statistic overflows ends the recount: the run keeps its old
// shape and the report carries what the reshape would have thrown.
TEST(SessionTest, ARecountThatFailsKeepsTheOldShape) {
  TSession session(33);
  session.Reset(Settings(dtCauchy, {{SlotX0, 0}, {SlotCauchyGamma, 1e152}}, 1000, 20000));
  ShowAll(session);
  const std::vector<int> means = Counts(session.Run().StatHist);
  ASSERT_EQ(session.Reshape({TStatistic::Variance}), TSession::TStep::Running);
  const TSessionReport report = session.Finish();
  EXPECT_TRUE(report.ReshapeFinished);
  ASSERT_TRUE(report.ReshapeError);
  EXPECT_THROW(std::rethrow_exception(report.ReshapeError), EArithError);
  EXPECT_EQ(session.Settings().Shape, TRunShape{});
  EXPECT_EQ(Counts(session.Run().StatHist), means);
  EXPECT_EQ(session.Run().CurrentIter(), 20000);
}

// A choice that cannot change what is counted is taken at once, however
// large the run: nothing is counted again.
TEST(SessionTest, AChoiceThatCountsAlikeTakesItsShapeWithoutARecount) {
  TSession session(34);
  session.Reset(LargeNormal());
  ShowAll(session);
  const std::vector<int> means = Counts(session.Run().StatHist);
  const TRunShape wholeNumbers{TStatistic::Mean, 0, false, true};
  EXPECT_EQ(session.Reshape(wholeNumbers), TSession::TStep::Unchanged);
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(session.Settings().Shape, wholeNumbers);
  EXPECT_EQ(Counts(session.Run().StatHist), means);
}

namespace {

// 500 samples of 1000 values whose median's law takes more work than a
// Reset does at once. Parameters no other test uses, so that no theory
// built before is found.
TRunSettings HeavyMedian(double nu) {
  TRunSettings s = Settings(dtStudentT, {{SlotNu, nu}}, 1000, 500);
  s.Shape = {TStatistic::Median};
  s.Seed = 77;
  return s;
}

}  // namespace

// Theory's law is worked out off the owner's thread, then the run: the same
// run, stream and theory as a Reset made at once, at the sample asked for
// meanwhile; a cancel leaves no run, and the same Reset again makes it.
TEST(SessionTest, AResetInTheBackgroundMakesTheRunAResetAtOnceMakes) {
  const TRunSettings s = HeavyMedian(4.375);
  TSession background(1);
  ASSERT_EQ(background.StartReset(s), TSession::TStep::Running);
  EXPECT_TRUE(background.Resetting());
  EXPECT_TRUE(background.Busy());
  EXPECT_FALSE(background.Ready());
  EXPECT_EQ(background.GoTo(40), TSession::TStep::Running);
  EXPECT_EQ(background.Wanted(), 40);
  background.Cancel();
  EXPECT_FALSE(background.Busy());
  EXPECT_FALSE(background.Ready());
  EXPECT_EQ(background.Wanted(), 0);
  EXPECT_EQ(background.StreamState(), 77u);
  EXPECT_FALSE(background.Poll().ResetFinished) << "the cancelled Reset still reported";

  TRunSettings again = s;
  again.Seed.reset();  // the stream goes on from the seed the cancelled one took
  if (background.StartReset(again) == TSession::TStep::Running) background.GoTo(40);
  const TSessionReport report = background.Finish();
  EXPECT_FALSE(report.ResetError);
  EXPECT_EQ(report.Error, "");
  ASSERT_TRUE(background.Ready());
  EXPECT_EQ(background.Run().CurrentIter(), 40);
  EXPECT_EQ(background.Wanted(), 40);
  EXPECT_EQ(background.Settings().Shape, s.Shape);
  EXPECT_EQ(background.Settings().Seed, std::optional<uint32_t>(77));

  TSession atOnce(1);
  atOnce.Reset(s);
  atOnce.GoTo(40);
  ExpectSameRun(background.Run(), atOnce.Run());
  EXPECT_EQ(background.StreamState(), atOnce.StreamState());
  EXPECT_EQ(background.Run().StatHist.MinValue, atOnce.Run().StatHist.MinValue);
  EXPECT_EQ(background.Run().StatHist.MaxValue, atOnce.Run().StatHist.MaxValue);
  // The law built on another thread is the one built here, bit for bit.
  const TStatisticTheory here(s.Dist(), TStatistic::Median, 1000);
  EXPECT_EQ(background.Run().Theory().Mean(), here.Mean());
  EXPECT_EQ(background.Run().Theory().Sd(), here.Sd());
  EXPECT_EQ(background.Run().Theory().PlotRange().Lower, here.PlotRange().Lower);
  EXPECT_EQ(background.Run().Theory().PlotRange().Upper, here.PlotRange().Upper);
}

// Cheap laws, laws already built and settings Reset refuses are done at once,
// as Reset does them; a refusal throws what Reset throws.
TEST(SessionTest, AResetWhoseLawIsCheapOrKnownIsMadeAtOnce) {
  TSession session(3);
  TRunSettings minimum = Settings(dtExponential, {}, 5, 100);
  minimum.Shape = {TStatistic::Min};
  const TRunSettings cases[] = {Settings(dtNormal, {}, 1000, 500), minimum, Settings(dtBinomial, {}, 30, 100)};
  for (const TRunSettings& s : cases) {
    EXPECT_EQ(session.StartReset(s), TSession::TStep::Shown);
    EXPECT_TRUE(session.Ready());
    EXPECT_FALSE(session.Busy());
    EXPECT_EQ(session.Run().CurrentIter(), 1);
  }
  const TRunSettings heavy = HeavyMedian(4.625);
  session.StartReset(heavy);
  session.Finish();
  ASSERT_TRUE(session.Ready());
  EXPECT_EQ(session.StartReset(heavy), TSession::TStep::Shown) << "the law built before was not found";
  EXPECT_THROW(session.StartReset(Settings(dtGeometric, {{SlotP, 1}}, 10)), EArithError);
  EXPECT_FALSE(session.Ready());
}
