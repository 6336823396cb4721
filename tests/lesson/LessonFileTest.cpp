/*
 * Checks that a lesson survives being written as JSON text and read back, and that a bad lesson is
 * refused with an exact message. Most tests build a TLesson, pass it through WriteLesson and
 * ReadLesson, or through SaveLessonFile and ReadLessonFile, and compare the two with
 * ExpectSameLesson. A read gives either a lesson or a problem text that starts with the file's
 * name, so callers look at Ok() before they use the lesson. Other tests pin the written text
 * itself, because programs that know only the first version must still read it.
 */
#include "lesson/LessonFile.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <set>

#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/BitCast.h"
#include "prob/TPopulation.h"
#include "sim/TRunExport.h"
#include "sim/TRunLimits.h"
#include "tests/FirstKinds.h"
#include "tests/TempDir.h"

namespace {

// Bit for bit, so 0.1 + 0.2 and 0.30000000000000004 are not taken for 0.3.
void ExpectSameLesson(const TLesson& got, const TLesson& want) {
  const TRunSettings& g = got.Settings;
  const TRunSettings& w = want.Settings;
  EXPECT_EQ(g.Kind, w.Kind);
  // All slots are compared, not just those the kind uses, so a parameter the file leaves out must
  // come back as its start value.
  for (int slot : ParamSlots)
    EXPECT_EQ(BitCast<uint64_t>(g.Params[slot]), BitCast<uint64_t>(w.Params[slot]))
        << ParamKey(slot) << ": " << g.Params[slot] << " vs " << w.Params[slot];
  EXPECT_EQ(g.Observations, w.Observations);
  EXPECT_EQ(g.Bins, w.Bins);
  EXPECT_EQ(g.MeanBins, w.MeanBins);
  EXPECT_EQ(g.Samples, w.Samples);
  EXPECT_EQ(g.Seed, w.Seed);
  // An ASSERT, as the block below reads both populations: it leaves the function when only one
  // side has one. Settings.Shape is not compared here; the shape test does that itself.
  ASSERT_EQ(g.Population == nullptr, w.Population == nullptr);
  if (w.Population) {
    const std::vector<double>& gv = g.Population->Values();
    const std::vector<double>& wv = w.Population->Values();
    ASSERT_EQ(gv.size(), wv.size());
    for (size_t i = 0; i < wv.size(); ++i)
      ASSERT_EQ(BitCast<uint64_t>(gv[i]), BitCast<uint64_t>(wv[i])) << "value " << i;
  }
  EXPECT_EQ(got.Iteration, want.Iteration);
  EXPECT_EQ(got.Speed, want.Speed);
  EXPECT_EQ(got.View.Statistics, want.View.Statistics);
  EXPECT_EQ(got.View.TheoryCurve, want.View.TheoryCurve);
  EXPECT_EQ(got.View.PopulationCurve, want.View.PopulationCurve);
  EXPECT_EQ(got.View.ZoomPercent, want.View.ZoomPercent);
}

// For texts that should be accepted. The check is an EXPECT because an ASSERT cannot return from a
// function that gives back a value, so after a failure the caller still gets read.Lesson.
TLesson Read(const std::string& text) {
  const TLessonRead read = ReadLesson(text, "f.samplora");
  EXPECT_TRUE(read.Ok()) << read.Problem;
  return read.Lesson;
}

// The text of the lesson's "params" object, braces included.
std::string ParamsObject(const std::string& bytes) {
  // The object ends at the first closing brace, which holds only as long as parameters are plain
  // numbers with nothing nested. If the key is absent, both searches give npos and substr throws,
  // so the data kind needs a "params" object in its text too.
  const size_t start = bytes.find('{', bytes.find("\"params\""));
  return bytes.substr(start, bytes.find('}', start) + 1 - start);
}

// Each kind with values that only a shortest round-trip text keeps (0.1,
// thirds, subnormals, the largest finite double), in a comma locale.
TEST(LessonFileTest, EveryKindComesBackBitForBitInAnyLocale) {
  // German writes 0.1 as 0,1, which would break the JSON if a number were formatted by the default
  // locale. The default is shared by the whole process, so the old one is kept and set back at the
  // end.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct TCase {
    TDistType kind;
    std::vector<std::pair<int, double>> params;
    std::vector<double> population;
  };
  // The population includes 9007199254740993, which is 2^53 + 1 and has no double of its own. The
  // literal is already rounded to 9007199254740992 here, and that is the value that has to come
  // back. 4.9406564584124654e-324 is the smallest positive double, where losing a single bit gives
  // 0.
  const TCase cases[] = {
      {dtBernoulli, {{SlotP, 0.1}}, {}},
      {dtBinomial, {{SlotN, 1000}, {SlotP, 1.0 / 3}}, {}},
      {dtExponential, {{SlotLambda, 1.0000000000000001e-150}}, {}},
      {dtGeometric, {{SlotP, 0.30000000000000004}}, {}},
      {dtLognormal, {{SlotMu, -2.5e-310}, {SlotSigmaSq, 4.9406564584124654e-324}}, {}},
      {dtNormal, {{SlotMu, 123456789012345680000.0}, {SlotSigmaSq, 2.2250738585072014e-308}}, {}},
      {dtUniform, {{SlotA, -1e-7}, {SlotB, 0.7}}, {}},
      {dtPoisson, {{SlotPoissonLambda, 0.1 + 0.2}}, {}},
      {dtDiscreteUniform, {{SlotDieA, -1e9}, {SlotDieB, 999999999}}, {}},
      {dtGamma, {{SlotGammaK, 1.0 / 3}, {SlotGammaTheta, 1e-300}}, {}},
      {dtBeta, {{SlotAlpha, 0.1}, {SlotBeta, 2.0 / 3}}, {}},
      {dtStudentT, {{SlotNu, 2.0000000000000004}}, {}},
      {dtCauchy, {{SlotX0, -0.7}, {SlotCauchyGamma, 5e-324}}, {}},
      {dtNormalMixture,
       {{SlotMixW, 0.1}, {SlotMu1, -1.0 / 3}, {SlotSigma1Sq, 1e-5}, {SlotMu2, 1e10}, {SlotSigma2Sq, 0.7}},
       {}},
      // Twelve values: the list breaks its line after ten.
      {dtData,
       {},
       {0.1, 1.0 / 3, 4.9406564584124654e-324, -2.5e-310, 123456789012345680000.0, -1e-7, 0.30000000000000004, 7,
        2.2250738585072014e-308, 9007199254740993.0, -8, 1e22}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(DistNames[c.kind]);
    TLesson lesson;
    lesson.Settings.Kind = c.kind;
    for (const auto& [slot, value] : c.params) lesson.Settings.Params[slot] = value;
    // Population stays null for the other kinds, and ExpectSameLesson then requires it to be null
    // after reading as well.
    if (!c.population.empty()) lesson.Settings.Population = std::make_shared<const TPopulation>(c.population);
    lesson.Settings.Observations = 999;
    lesson.Settings.Bins = 7;
    lesson.Settings.MeanBins = 50;
    lesson.Settings.Samples = MaxSamples;
    // The largest seed a lesson may hold: 4294967295 passes, while the refusal test shows
    // 4294967296 turned down.
    lesson.Settings.Seed = UINT32_MAX;
    lesson.Iteration = 1;
    // 0 stands for the Fastest speed, not for a missing one, so it has to be kept like any other
    // value.
    lesson.Speed = 0;
    lesson.View = {false, true, true, 300};
    // The settings as the window's check gives them, so the values are ones a lesson may hold.
    const TSettingsCheck check = CheckSettingValues(ValuesOf(lesson.Settings));
    ASSERT_TRUE(check.Ok()) << check.Problem.Message;
    const std::string bytes = WriteLesson(lesson);
    ExpectSameLesson(Read(bytes), lesson);
    // Only the kind's parameters are written, and the population for From Data only.
    std::set<std::string> keys;
    // The set holds key texts rather than slots, so if two slots share one key, finding it counts
    // as right for both.
    for (int slot : ParamSlots)
      if (UsesSlot(lesson.Settings.Dist().ParamSet, slot)) keys.insert(ParamKey(slot));
    // The search is kept to this object because the same words could occur elsewhere in the file.
    // The quotes put around each key below stop "a" from matching inside "alpha".
    const std::string params = ParamsObject(bytes);
    for (int slot : ParamSlots)
      EXPECT_EQ(params.find('"' + ParamKey(slot) + '"') != std::string::npos, keys.count(ParamKey(slot)) == 1)
          << ParamKey(slot) << " in " << params;
    EXPECT_EQ(bytes.find("\"population\"") != std::string::npos, c.kind == dtData);
  }
  QLocale::setDefault(before);
}

TEST(LessonFileTest, WrittenNumbersAreTheShortestTexts) {
  TLesson lesson;
  lesson.Settings.Params[SlotA] = -0.1;
  lesson.Settings.Params[SlotB] = 1e20;
  const std::string bytes = WriteLesson(lesson);
  EXPECT_NE(bytes.find("\"a\": -0.1,"), std::string::npos) << bytes;
  // A new lesson is uniform, with the parameters a and b. The line end straight after 1e+20 shows
  // that b is the last entry and has no comma after it, which JSON would not allow.
  EXPECT_NE(bytes.find("\"b\": 1e+20\n"), std::string::npos) << bytes;
  // An unset seed is left out altogether instead of being written as null, though the reader takes
  // null to mean the same. The search has no quotes, so the word may not occur anywhere in the
  // text.
  EXPECT_EQ(bytes.find("seed"), std::string::npos) << "no seed: the clock";
  EXPECT_EQ(bytes.find("iteration"), std::string::npos) << "no iteration: the last sample";
}

TEST(LessonFileTest, MissingKeysTakeStartValuesAndUnknownKeysAreIgnored) {
  // The format key is the one thing a lesson cannot do without; everything else falls back to what
  // a new TLesson holds.
  ExpectSameLesson(Read(R"({"format": "samplora-lesson"})"), TLesson());

  // The distribution's name is matched without regard to case. Unknown keys are passed over at the
  // top level and inside "view", even when they hold nested lists, but the refusal test shows that
  // an unknown key in "params" is an error.
  const TLesson normal =
      Read(R"({"format": "samplora-lesson", "version": 1, "distribution": "NoRmAl", "params": {"mu": 2},
               "samples": 40, "seed": null, "later": {"x": [1, "y"]}, "view": {"zoom": 150, "later": 1}})");
  TLesson want;
  want.Settings.Kind = dtNormal;
  want.Settings.Params[SlotMu] = 2;
  want.Settings.Samples = 40;
  want.View.ZoomPercent = 150;
  ExpectSameLesson(normal, want);
  EXPECT_EQ(normal.Settings.Params[SlotSigmaSq], 1) << "the field's start value, not the model's 0";
  EXPECT_EQ(normal.ShownIteration(), 40) << "no iteration: the last sample";
}

// The first problem, in the window's words where the window has words for it.
TEST(LessonFileTest, RefusedLessonsNameTheFileAndTheFirstProblem) {
  // Both beginnings leave the object open; each case adds its own keys and the closing brace.
  const std::string head = R"({"format": "samplora-lesson", )";
  const std::string data = head + R"("distribution": "data", )";
  std::string tooMany = data + R"("population": [0)";
  // The list already holds one 0, so this loop brings it to MaxPopulation + 1 values, the smallest
  // count that must be refused.
  for (size_t i = 0; i < MaxPopulation; ++i) tooMany += ",0";
  tooMany += "]}";
  // Keys a case leaves out take their start values, and the limits in the messages follow from
  // those. An iteration of 501 is refused against 500 samples, but with "samples" set to 10 the
  // limit becomes 10. Population values are numbered from 1, so the text in [1, 2, "3"] is value
  // 3. Escaped text is shown by its UTF-8 bytes: U+009B becomes \xc2\x9b.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"{\"format\": ", "The file is not valid JSON (unterminated object at byte 11)."},
      {"[1]", "The file is not a Samplora Demo lesson."},
      {R"({"format": "other"})", "The file is not a Samplora Demo lesson."},
      {R"({"version": 1})", "The file is not a Samplora Demo lesson."},
      {head + R"("version": 3, "distribution": "gamma"})", "This lesson needs a newer version of Samplora Demo."},
      {head + R"("version": "1"})", R"("version" must be a number.)"},
      {head + R"("distribution": 5})", R"("distribution" must be text.)"},
      {head + R"("distribution": "weibull"})",
       "There is no distribution \"weibull\"; choose " + KindNameChoice() + "."},
      {head + R"("params": [1]})", R"("params" must be an object.)"},
      {head + R"("distribution": "normal", "params": {"p": 0.5}})",
       R"(The normal distribution has no parameter "p"; its parameters are mu and sigma^2.)"},
      {head + R"("distribution": "bernoulli", "params": {"sigma": 1}})",
       R"(The bernoulli distribution has no parameter "sigma"; its parameter is p.)"},
      {head + R"("distribution": "normal", "params": {"mu": "0"}})", R"("params.mu" must be a number.)"},
      {head + R"("distribution": "bernoulli", "params": {"p": 1.5}})", "p must be between 0 and 1."},
      {head + R"("distribution": "binomial", "params": {"n": 10.5}})", "n must be an integer between 1 and 1000."},
      {head + R"("params": {"a": 1}})", "a must be less than b."},
      {head + R"("observations": 0})", "# Observations must be an integer between 1 and 1000."},
      {head + R"("observations": "10"})", R"("observations" must be a number.)"},
      {head + R"("meanBins": 51})", "# x-Mean Bins must be an integer between 1 and 50."},
      {head + R"("samples": 100001})", SamplesRangeText},
      {head + R"("samples": 2.5})", SamplesRangeText},
      {head + R"("seed": 4294967296})", SeedRangeText},
      {head + R"("seed": -1})", SeedRangeText},
      {head + R"("iteration": 501})", "Iteration must be a whole number between 1 and 500."},
      {head + R"("samples": 10, "iteration": 0})", "Iteration must be a whole number between 1 and 10."},
      {head + R"("speed": 7})", "Speed must be 1, 5, 20, 100 or 0 samples per second (0: Fastest)."},
      {head + R"("view": true})", R"("view" must be an object.)"},
      {head + R"("view": {"statistics": 1}})", R"("view.statistics" must be true or false.)"},
      {head + R"("view": {"zoom": 110}})", "Zoom must be 100, 125, 150, 200 or 300 percent."},
      // The statistic and how it is shown.
      {head + R"("statistic": "mode"})",
       R"(There is no statistic "mode"; choose mean, sum, median, sd, variance, min, max, range, z or t.)"},
      {head + R"("statistic": 2})", R"("statistic" must be text.)"},
      // Outside text in a problem is escaped: no control character reaches a terminal or a box.
      {head + R"("distribution": "\u001b[2J\u0007x\u0000"})",
       R"(There is no distribution "\x1b[2J\x07x\x00"; choose bernoulli, binomial, exponential, geometric, lognormal, normal, uniform, poisson, discrete-uniform, gamma, beta, student-t, cauchy, normal-mixture or data.)"},
      {head + R"("params": {"a\nb": 1}})", R"(The uniform distribution has no parameter "a\x0ab"; its parameters are a and b.)"},
      {head + R"("distribution": "normal", "params": {"mu": "\u009b"}})", R"("params.mu" must be a number.)"},
      {head + R"("statistic": "\u009b2J\u007f"})",
       R"(There is no statistic "\xc2\x9b2J\x7f"; choose mean, sum, median, sd, variance, min, max, range, z or t.)"},
      {head + R"("view": {"compare": 10}})", "The compared sample size must be a whole number between 1 and 9."},
      {head + R"("view": {"compare": 2.5}})", "The compared sample size must be a whole number between 1 and 9."},
      {head + R"("view": {"wholeNumberBins": "yes"}})", R"("view.wholeNumberBins" must be true or false.)"},
      {head + R"("distribution": "cauchy", "statistic": "t"})",
       "The t statistic needs a population with a finite mean and variance; the Cauchy distribution has neither."},
      // The later kinds: their own keys and checks, and From Data's population.
      {head + R"("distribution": "student-t", "params": {"lambda": 1}})",
       R"(The student-t distribution has no parameter "lambda"; its parameter is nu.)"},
      {head + R"("distribution": "normal-mixture", "params": {"sigma2^2": 0}})", "sigma2^2 must be greater than 0."},
      {data + R"("params": {"mu": 0}, "population": [1]})",
       R"(The data distribution has no parameter "mu"; it takes its values from the population.)"},
      {data + "\"samples\": 10}", R"("population" is missing: a data lesson holds the values it draws from.)"},
      {data + R"("population": "1 2"})", R"("population" must be a list of numbers.)"},
      {data + R"("population": []})", R"("population" must hold at least one number.)"},
      {data + R"("population": [1, 2, "3"]})", R"("population" value 3 must be a number.)"},
      {data + R"("population": [1, null]})", R"("population" value 2 must be a number.)"},
      {tooMany, R"("population" holds more than 1000000 values: a population may have at most 1000000.)"},
      {head + R"("distribution": "normal", "population": [1]})",
       R"("population" is for the data distribution only; this lesson's is normal.)"},
      {head + R"("population": [1]})", R"("population" is for the data distribution only; this lesson's is uniform.)"},
      // The population reaches the window's check: these sums would overflow.
      {data + R"("observations": 1000, "population": [1e308, -1e308]})",
       "Value 1 of the population is too large: the values would not fit the plot."},
      {data + R"("population": [1e308, 1e308, 1e308]})",
       "Value 1 of the population is too large: the sum of a sample would overflow."},
  };
  for (const auto& c : cases) {
    const TLessonRead read = ReadLesson(c.text, "f.samplora");
    // The whole message is compared, so any change to a wording, or to which problem is found
    // first, has to be made here too.
    EXPECT_EQ(read.Problem, "Could not open \"f.samplora\": " + c.problem) << c.text;
  }
}

// The statistic, the comparison and the bins come back as saved; a lesson
// that shows the plain mean keeps the first version, so older programs open it.
TEST(LessonFileTest, TheShapeComesBackAndOnlyAShapedLessonNeedsTheNewVersion) {
  TLesson plain;
  EXPECT_NE(WriteLesson(plain).find("\"version\": 1,"), std::string::npos);
  TLesson shaped;
  shaped.Settings.Kind = dtBinomial;
  // The compared size has to be smaller than the sample itself: with the starting settings the
  // refusal test allows 1 to 9, so 4 is valid.
  shaped.Settings.Shape = {TStatistic::Median, 4, true, true};
  const std::string text = WriteLesson(shaped);
  EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
  const TLessonRead read = ReadLesson(text, "f.samplora");
  ASSERT_TRUE(read.Ok()) << read.Problem;
  EXPECT_EQ(read.Lesson.Settings.Shape, shaped.Settings.Shape);
  // Writing the lesson again must give the same text, which also covers fields that the comparison
  // of Shape does not look at.
  EXPECT_EQ(WriteLesson(read.Lesson), text);
}

// Older programs know the theory curve only as "normalCurve" and would pass
// over any other key without a word.
TEST(LessonFileTest, TheTheoryCurveKeepsTheKeyOlderProgramsRead) {
  TLesson lesson;
  lesson.View.TheoryCurve = true;
  // The key is checked in both directions, since renaming it in the writer and the reader together
  // would pass a plain round trip and still lose the curve in older programs.
  EXPECT_NE(WriteLesson(lesson).find("\"normalCurve\": true,"), std::string::npos) << WriteLesson(lesson);
  EXPECT_TRUE(Read(R"({"format": "samplora-lesson", "version": 1, "view": {"normalCurve": true}})").View.TheoryCurve);
}

TEST(LessonFileTest, FilesAreSavedAllOrNothingAndReadBack) {
  const TTempDir dir;
  const std::string path = dir / "week 3.samplora";
  TLesson lesson;
  lesson.Settings.Kind = dtExponential;
  lesson.Settings.Params[SlotLambda] = 0.25;
  lesson.Settings.Seed = 7;
  lesson.Iteration = 12;
  // Saving returns an empty text on success and the message to show on failure.
  ASSERT_EQ(SaveLessonFile(path, lesson), "");
  const TLessonRead read = ReadLessonFile(path);
  ASSERT_TRUE(read.Ok()) << read.Problem;
  ExpectSameLesson(read.Lesson, lesson);

  // Missing: the system's reason, in its own words.
  const std::string nowhere = dir / "no folder/x.samplora";
  // The folder is not created for the caller: saving into a missing one fails with the system's
  // reason.
  EXPECT_EQ(SaveLessonFile(nowhere, lesson), SaveErrorText(nowhere, "No such file or directory"));
  const std::string problem = ReadLessonFile(nowhere).Problem;
  // Searching backwards from position 0 can only match at the start, so this tests for the
  // beginning of the message. The reason after it is checked by length alone: the text must be at
  // least six characters longer than the same message with an empty reason.
  EXPECT_EQ(problem.rfind("Could not open \"" + nowhere + "\": ", 0), 0u) << problem;
  EXPECT_GT(problem.size(), OpenErrorText(nowhere, "").size() + 5) << "the reason is missing";
  EXPECT_EQ(ReadLessonFile(dir.path.string()).Problem,
            "Could not open \"" + dir.path.string() + "\": Is a directory");

  // A name with a line end gives one line; a name that is not UTF-8 is opened by its bytes.
  const std::string broken = dir / "a\nb.samplora";
  // No such file was made, so the read fails and the message has to show the name. Its line end
  // appears as the four characters \x0a, which keeps the message on one line.
  EXPECT_EQ(ReadLessonFile(broken).Problem,
            "Could not open \"" + dir.path.string() + "/a\\x0ab.samplora\": No such file or directory");
  EXPECT_EQ(ReadLesson("[1]", "\x1b]0;x\x07.samplora").Problem,
            "Could not open \"\\x1b]0;x\\x07.samplora\": The file is not a Samplora Demo lesson.");
#ifndef _WIN32
  // The bytes E9 and E7 are é and ç in Latin-1 but do not form valid UTF-8, so a name converted to
  // Unicode and back would no longer find the file. The letter o ends the escape \xE7, as it is
  // not a hex digit.
  const std::string latin1 = dir / "l\xE9\xE7on.samplora";
  ASSERT_EQ(SaveLessonFile(latin1, lesson), "");
  const TLessonRead byBytes = ReadLessonFile(latin1);
  ASSERT_TRUE(byBytes.Ok()) << byBytes.Problem;
  ExpectSameLesson(byBytes.Lesson, lesson);
#endif

  // A huge file is refused without being read whole.
  const std::string huge = dir / "huge.samplora";
  // The padding alone is MaxLessonBytes long, so the text around it takes the file over the limit.
  // It is otherwise well-formed JSON with the right format key, which leaves the size as the only
  // ground for refusal. The unnamed stream closes at the end of this statement, so the file is
  // complete before it is read.
  std::ofstream(huge) << R"({"format": "samplora-lesson", "pad": ")" << std::string(MaxLessonBytes, ' ') << "\"}";
  EXPECT_EQ(ReadLessonFile(huge).Problem, "Could not open \"" + huge + "\": The file is not a Samplora Demo lesson.");
}

// The largest population of the longest numbers still fits a lesson file.
TEST(LessonFileTest, AFullPopulationOfTheWidestNumbersIsSavedAndReadBack) {
  const TTempDir dir;
  TLesson lesson;
  lesson.Settings.Kind = dtData;
  // This number takes 24 characters, the most a double needs in its shortest round-trip form. A
  // million of them make 24 million characters before any commas or line ends, and MaxLessonBytes
  // has to leave room for that. Raising MaxPopulation means checking that limit again.
  std::vector<double> values(MaxPopulation, -2.2250738585072014e-308);
  // One value differs from the rest and stands last, so the comparison also notices if the order
  // changes.
  values.back() = 0.5;
  lesson.Settings.Population = std::make_shared<const TPopulation>(std::move(values));
  const std::string path = dir / "census.samplora";
  ASSERT_EQ(SaveLessonFile(path, lesson), "");
  const TLessonRead read = ReadLessonFile(path);
  ASSERT_TRUE(read.Ok()) << read.Problem;
  ExpectSameLesson(read.Lesson, lesson);
}

}  // namespace
