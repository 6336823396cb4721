/*
 * Drives the command line inside the test process: argument lists or a page's query go through the
 * parser, and in many tests on through the windowless run, with the two output streams caught as
 * strings. Expected data and summaries come from a session set up by hand with the same settings
 * and seed, so a difference between the two paths shows as a text difference. Refusals are
 * compared as whole messages together with the status and the folder's listing, because a failed
 * call must leave no output behind. Tests that write use a temporary folder of their own; the
 * default locale and the write hook are shared by the whole process and must be put back before a
 * check can leave the test.
 */
#include "cli/TCommandLine.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "cli/HeadlessRun.h"
#include "lesson/LessonFile.h"
#include "picture/TRunSummary.h"
#include "platform/AtomicFile.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunExport.h"
#include "sim/TSession.h"
#include "tests/FirstKinds.h"
#include "tests/TempDir.h"

namespace {

// What the program prints and returns for `args`, as main answers them
// without a window (no picture drawer: these runs draw no picture).
struct TAnswer {
  // Starts at a value that is neither success nor a status the tests expect, so an answer that was
  // never filled in cannot pass for a good one.
  int status = -1;
  std::string out, err;
};
// Parsing and running both happen in this process, with string streams in place of the real ones,
// so an output sent to "-" ends up in `out`. Files named in `args` are really written, which is
// why callers name them inside a TTempDir.
TAnswer Answer(const std::vector<std::string>& args) {
  TAnswer answer;
  std::ostringstream out, err;
  answer.status = RunCommandLine(ParseCommandLine(args), out, err);
  answer.out = out.str();
  answer.err = err.str();
  return answer;
}

// The data text the window's Copy Data shows after Reset with `settings`
// and a move of the slider to `iteration`.
std::string WindowDataText(const TRunSettings& settings, int iteration) {
  // The settings passed in must carry a seed: the result is compared character by character with a
  // run made elsewhere, and two runs started from the clock would draw different values.
  TSession session(0);
  session.Reset(settings);
  session.GoTo(iteration);
  session.Finish();
  return session.DataText('.', SIZE_MAX);
}

// Writes `values` to `path` as a one-column file with a header, as a
// spreadsheet saves it.
void WritePopulationFile(const std::string& path, const std::vector<double>& values) {
  std::ofstream file(path);
  file << "height\n";
  // The text must read back as the same double, since the test compares with a population built
  // straight from the vector. A stream's default six digits would turn 0.30000000000000004 into
  // 0.3 and the two runs would differ.
  for (double value : values) file << FloatToStrShortest(value, '.') << '\n';
}

// The command line, and a lesson saved from it, export exactly Copy Data's text.
TEST(CommandLineTest, ExportedDataIsCopyDataOfTheSameRunForEachKind) {
  const TTempDir dir;
  // Heights with a thirds and a value no shorter text keeps.
  const std::vector<double> heights = {172.5, 1.0 / 3, 168, 181.25, 0.30000000000000004, 159.5, 190};
  WritePopulationFile(dir / "heights.csv", heights);
  const struct {
    TDistType kind;
    // Given to the parser as they stand and split again below for the expected settings. The keys
    // must belong to the row's kind; From Data has none and leaves the list empty.
    std::vector<std::string> params;  // KEY=VALUE
  } cases[] = {
      {dtBernoulli, {"p=0.1"}},
      {dtBinomial, {"n=1000", "p=0.3"}},
      {dtExponential, {"lambda=2.5"}},
      {dtGeometric, {"p=0.05"}},
      {dtLognormal, {"mu=0.5", "sigma^2=0.75"}},
      {dtNormal, {"mu=-3", "sigma^2=1e-4"}},
      {dtUniform, {"a=-1", "b=0.1"}},
      {dtPoisson, {"lambda=3.5"}},
      {dtDiscreteUniform, {"a=-3", "b=6"}},
      {dtGamma, {"k=0.5", "theta=3"}},
      {dtBeta, {"alpha=0.5", "beta=0.5"}},
      {dtStudentT, {"nu=3"}},
      {dtCauchy, {"x0=1", "gamma=0.25"}},
      {dtNormalMixture, {"w=0.3", "mu1=-2", "sigma1^2=0.5", "mu2=3", "sigma2^2=2"}},
      {dtData, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DistNames[c.kind]);
    // Iteration 45 of 60 samples tells the shown iteration apart from the last one, so an export
    // that ran on to the end would differ. The seed 4000000000 lies above 2147483647, the largest
    // signed 32-bit number, and below 4294967296, so it also checks that seeds are read as
    // unsigned.
    std::vector<std::string> args = {"--distribution", DistNames[c.kind], "--observations", "17", "--samples",
                                     "60",             "--bins",          "7",              "--mean-bins",
                                     "9",              "--seed",          "4000000000",     "--iteration=45"};
    for (const std::string& param : c.params) args.insert(args.end(), {"--param", param});
    // Added for From Data alone, because a population given with another named distribution is
    // refused.
    if (c.kind == dtData) args.insert(args.end(), {"--population", dir / "heights.csv"});
    // The lesson is named after the kind, so the kinds do not overwrite one another in the shared
    // folder. One call writes both the data and the lesson, and the lesson is run again at the end
    // of the loop.
    const std::string lessonPath = dir / (std::string(DistNames[c.kind]) + ".samplora");
    args.insert(args.end(), {"--export-data", "-", "--save-lesson", lessonPath});
    const TAnswer fromOptions = Answer(args);
    ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
    EXPECT_EQ(fromOptions.err, "");

    // The same settings are filled in by hand without the parser, so an option read into the wrong
    // field shows up as a difference in the exported text.
    TRunSettings settings = TLesson::StartSettings();
    settings.Kind = c.kind;
    for (const std::string& param : c.params) {
      const size_t eq = param.find('=');
      // The text splits at its first '=': "sigma1^2=0.5" gives the key "sigma1^2" and the value
      // 0.5. The slot is dereferenced unchecked, so a key in the table above that the kind does
      // not have would break the test itself rather than fail a check.
      settings.Params[*SlotOfKey(settings.Kind, param.substr(0, eq))] = std::stod(param.substr(eq + 1));
    }
    settings.Observations = 17;
    settings.Samples = 60;
    settings.Bins = 7;
    settings.MeanBins = 9;
    settings.Seed = 4000000000u;
    if (c.kind == dtData) settings.Population = std::make_shared<const TPopulation>(heights);
    const std::string want = WindowDataText(settings, 45);
    EXPECT_EQ(fromOptions.out, want);

    // Nothing but the lesson is given here, so the seed, the bins, iteration 45 and, for From
    // Data, the population's values must all have been kept in the file for the text to match.
    const TAnswer fromLesson = Answer({lessonPath, "--export-data", "-"});
    ASSERT_EQ(fromLesson.status, 0) << fromLesson.err;
    EXPECT_EQ(fromLesson.out, want);
  }
}

// Every statistic, compared and on whole-number bins, exports the window's
// Copy Data text, so each can be checked without a window.
TEST(CommandLineTest, ExportedDataOfEachStatisticIsCopyData) {
  for (int s = 0; s < StatisticCount; ++s) {
    SCOPED_TRACE(StatisticKeys[s]);
    // The compared size 3 must stay below the 6 observations, and 6 is also enough for the
    // statistics that need at least 2. No iteration is given, so the export runs to sample 40, the
    // iteration the expected text is moved to.
    const TAnswer answer = Answer({"--distribution", "poisson", "--param", "lambda=2", "--observations", "6",
                                   "--samples", "40", "--seed", "99", "--statistic", StatisticKeys[s], "--compare", "3",
                                   "--whole-number-bins", "--same-axis", "--export-data", "-"});
    ASSERT_EQ(answer.status, 0) << answer.err;
    TRunSettings settings = TLesson::StartSettings();
    settings.Kind = dtPoisson;
    settings.Params[SlotPoissonLambda] = 2;
    settings.Observations = 6;
    settings.Samples = 40;
    settings.Seed = 99;
    // Filled by position: the statistic, the compared size 3, then true for each of the two flags
    // given above, whole-number bins and the same axis.
    settings.Shape = {static_cast<TStatistic>(s), 3, true, true};
    EXPECT_EQ(answer.out, WindowDataText(settings, 40));
    // Checks the header on its own, since the comparison above would also hold if both sides had
    // the same wrong column names. For the mean it must contain "iteration", "mean",
    // "mean_first_3" and "x1", separated by tabs.
    EXPECT_NE(answer.out.find(std::string("iteration\t") + StatisticKeys[s] + "\t" + StatisticKeys[s] + "_first_3\tx1"),
              std::string::npos);
  }
}

// Each layer leaves a trace: sigma^2 = 4 and iteration 20 come from the options, mu = 2, seed 7
// and 80 samples from the lesson, and the 10 observations are a start value that neither of them
// changed.
TEST(CommandLineTest, OptionsApplyOverTheLessonAndTheLessonOverTheStartValues) {
  const TTempDir dir;
  TLesson saved;
  saved.Settings.Kind = dtNormal;
  saved.Settings.Params[SlotMu] = 2;
  saved.Settings.Seed = 7;
  saved.Settings.Samples = 80;
  saved.Iteration = 50;
  saved.View.TheoryCurve = true;
  ASSERT_EQ(SaveLessonFile(dir / "l.samplora", saved), "");

  // The parameter stands before the lesson on purpose. Its key belongs to the lesson's normal
  // distribution and not to the uniform one the program starts with, so it can be resolved only
  // after the lesson has been read, wherever it stands among the arguments.
  const TCommandLine line = ParseCommandLine({"--param", "sigma^2=4", dir / "l.samplora", "--iteration", "20"});
  ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
  EXPECT_TRUE(line.StartRun);
  const TLesson& lesson = line.Lesson;
  EXPECT_EQ(lesson.Settings.Kind, dtNormal);
  EXPECT_EQ(lesson.Settings.Params[SlotMu], 2);
  EXPECT_EQ(lesson.Settings.Params[SlotSigmaSq], 4);
  EXPECT_EQ(lesson.Settings.Observations, 10);
  EXPECT_EQ(lesson.Settings.Samples, 80);
  EXPECT_EQ(lesson.Settings.Seed, 7u);
  EXPECT_EQ(lesson.ShownIteration(), 20);
  EXPECT_TRUE(lesson.View.TheoryCurve);

  // With no arguments the window opens on the start values without running. A single setting such
  // as a seed, or a switch that only changes the view, is enough to ask for a run.
  const TCommandLine bare = ParseCommandLine({});
  EXPECT_EQ(bare.Action, TCommandAction::Window);
  EXPECT_FALSE(bare.StartRun);
  EXPECT_EQ(bare.Lesson.Settings.Kind, dtUniform);
  EXPECT_FALSE(bare.Lesson.Settings.Seed);
  EXPECT_EQ(bare.Lesson.ShownIteration(), MaxIterations);
  EXPECT_TRUE(ParseCommandLine({"--seed", "3"}).StartRun);
  const TCommandLine curves = ParseCommandLine({"--theory-curve", "--population-curve"});
  EXPECT_TRUE(curves.StartRun);
  EXPECT_TRUE(curves.Lesson.View.TheoryCurve && curves.Lesson.View.PopulationCurve);
  // Help wins over the options around it, even when a setting that would start a run comes first.
  EXPECT_EQ(ParseCommandLine({"--samples", "5", "--help"}).Action, TCommandAction::Help);
  EXPECT_EQ(Answer({"--version"}).out, "Samplora Demo 1.0\n");
}

// --population means From Data over any lesson, and its file reads as the
// window reads it: with the locale's decimal separator or '.'.
TEST(CommandLineTest, APopulationFileMeansFromDataReadAsTheWindowReadsIt) {
  const TTempDir dir;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the parser opens it. A named stream would still hold the text in its buffer.
  std::ofstream(dir / "comma.csv") << "Gewicht\n1,5\n2.25\n";
  TLesson saved;
  saved.Settings.Kind = dtNormal;
  saved.Settings.Observations = 4;
  ASSERT_EQ(SaveLessonFile(dir / "normal.samplora", saved), "");

  // Keeps a copy of the default locale, which is shared by the whole process. It is put back right
  // after the parse and before the first ASSERT, because a failing ASSERT returns at once and
  // would leave the German locale to the tests that follow.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The lesson holds a normal distribution, so this also shows that a population file replaces the
  // lesson's kind, while the same file with an explicit normal distribution option is refused.
  const TCommandLine line = ParseCommandLine({dir / "normal.samplora", "--population", dir / "comma.csv"});
  QLocale::setDefault(before);
  ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
  EXPECT_TRUE(line.StartRun);
  const TRunSettings& settings = line.Lesson.Settings;
  EXPECT_EQ(settings.Kind, dtData);
  EXPECT_EQ(settings.Observations, 4) << "the lesson's other settings stay";
  ASSERT_TRUE(settings.Population);
  // Under the German locale "1,5" reads as 1.5 and "2.25" still reads with its point. The first
  // line is no number and is taken as the header, not as a value.
  EXPECT_EQ(settings.Population->Values(), std::vector<double>({1.5, 2.25}));

  // With '.' as the separator "1,5" is two cells: refused, never misread.
  const TCommandLine dot = ParseCommandLine({"--population", dir / "comma.csv"});
  EXPECT_EQ(dot.Problem, "--population: Could not open \"" + dir / "comma.csv" +
                             "\": Line 2 holds more than one value: the data is a table of 2 columns (\"Gewicht\", "
                             "column 2); choose the one to read. Give it with --column NAME or --column N.");
}

// A table's column comes from --column, by the header's name or its number,
// and ';' cells read ',' as the decimal separator whatever the locale.
TEST(CommandLineTest, ATablesColumnIsChosenByNameOrNumber) {
  const TTempDir dir;
  // The cells are separated by ';', so the comma is free to be the decimal separator: "1,6;55,5"
  // is the height 1.6 and the weight 55.5. The other file separates cells with ',' and therefore
  // writes its decimals with a point.
  std::ofstream(dir / "semi.csv") << "height;weight\n1,72;80\n1,6;55,5\n";
  std::ofstream(dir / "names.csv") << "name,\"height\"\nAnn,1.72\nBo,1.8\n";
  const struct {
    std::vector<std::string> args;
    std::vector<double> values;
    std::string source;
  } cases[] = {
      {{"--population", dir / "semi.csv", "--column", "weight"}, {80, 55.5}, "semi.csv, column 2 (\"weight\")"},
      {{"--population", dir / "semi.csv", "--column=1"}, {1.72, 1.6}, "semi.csv, column 1 (\"height\")"},
      {{"--column", "height", "--population", dir / "names.csv"}, {1.72, 1.8}, "names.csv, column 2 (\"height\")"},
  };
  for (const auto& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.Action, TCommandAction::Window) << line.Problem;
    ASSERT_TRUE(line.Lesson.Settings.Population);
    EXPECT_EQ(line.Lesson.Settings.Population->Values(), c.values) << c.source;
    // The file name comes without its folder, and the column with both its number and its header
    // name, whichever of the two was used to choose it.
    EXPECT_EQ(line.PopulationSource + ", " + line.PopulationColumnRead, c.source);
    EXPECT_EQ(line.PopulationColumn, "") << "the window's later tables ask for their own column";
    EXPECT_TRUE(line.StartRun);
  }

  // The export says which column it read, after its outputs are written.
  const TAnswer answer =
      Answer({"--population", dir / "semi.csv", "--column", "2", "--seed", "1", "--export-data", dir / "d.tsv"});
  EXPECT_EQ(answer.status, 0) << answer.err;
  // A successful export can still write to standard error: this note comes with status 0, so text
  // there does not by itself mean that the call failed.
  EXPECT_EQ(answer.err, "Population: semi.csv, column 2 (\"weight\")\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "d.tsv"));

  const std::string semi = "Could not open \"" + dir / "semi.csv" + "\": ";
  // The option named depends on where the fault lies. A column that does not exist is laid on
  // --column, while a table with no column chosen, or a chosen column with a cell that is no
  // number, is laid on --population.
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } refused[] = {
      {{"--population", dir / "semi.csv"},
       "--population: " + semi +
           "Line 2 holds more than one value: the data is a table of 2 columns (\"height\", \"weight\"); choose the "
           "one to read. Give it with --column NAME or --column N."},
      {{"--population", dir / "semi.csv", "--column", "weihgt"},
       "--column: " + semi + "No column is named \"weihgt\": the columns are \"height\", \"weight\"."},
      {{"--population", dir / "semi.csv", "--column", "3"},
       "--column: " + semi + "There is no column 3: the data holds 2 columns, numbered from 1."},
      {{"--population", dir / "semi.csv", "--column", ""}, "--column: needs a column: the header's name or a number from 1."},
      {{"--column", "2"}, "--column: applies to --population only; a lesson keeps its population's values."},
      {{"--population", dir / "semi.csv", "--column", "1", "--column", "2"}, "--column: is given twice; it takes one value."},
      {{"--population", dir / "names.csv", "--column", "name"},
       "--population: Could not open \"" + dir / "names.csv" + "\": Line 2 is not a number in column 1 (\"name\"): \"Ann\"."},
  };
  // Only the parser is called here, so these refusals must come before a run is started or an
  // output is opened.
  for (const auto& c : refused) {
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Action, TCommandAction::Fail);
    EXPECT_EQ(line.Problem, c.problem);
  }

  // A link's column waits for the table the page opens; a link still reads no file.
  const TCommandLine link = ParseAddressQuery("column=weight");
  ASSERT_EQ(link.Action, TCommandAction::Window) << link.Problem;
  EXPECT_EQ(link.PopulationColumn, "weight");
  EXPECT_FALSE(link.StartRun);
  EXPECT_EQ(ParseAddressQuery("column=1&population=a.csv").Action, TCommandAction::Fail);
}

// Every refusal: status 2, one line on standard error naming the option (or
// the lesson file), nothing on standard output and no file written, also when
// the problem shows only after other outputs were opened or the run drawn.
TEST(CommandLineTest, BadInputPrintsOneLineAndWritesNothing) {
  const TTempDir dir;
  const std::string d = dir.path.string();
  std::ofstream(dir / "newer.samplora") << R"({"format": "samplora-lesson", "version": 3})";
  std::ofstream(dir / "junk.samplora") << "junk";
  // Iteration 400 goes with a later case that asks for 300 samples: the lesson alone is fine, and
  // only the two together are refused.
  std::ofstream(dir / "p.samplora") << R"({"format": "samplora-lesson", "distribution": "binomial", "iteration": 400})";
  std::ofstream(dir / "pop.csv") << "1\n2\n";
  std::ofstream(dir / "bad.csv") << "x\n1\nabc\n";
  // Each value is a valid double, but two of them already add up to 2e308, beyond the largest
  // double of about 1.8e308, so a sample's sum would overflow.
  std::ofstream(dir / "huge.csv") << "1e308\n1e308\n1e308\n";
  // Taken after the input files are written and before the first case. The cases share it, so a
  // file left behind by one of them also fails those that follow.
  const std::vector<std::string> before = dir.Files();
  // Two real outputs are added to most cases, since "no file written" means little for a call that
  // names none. The cases that leave them out mostly name outputs of their own, and giving one of
  // these options a second time would be refused for that reason instead.
  const std::vector<std::string> out = {"--export-data", d + "/d.tsv", "--save-lesson", d + "/l.samplora"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), out.begin(), out.end());
    return args;
  };
  const std::string SizeMsg =
      "--size: must be WIDTHxHEIGHT in whole logical pixels, from 640x390 (the smallest that shows every line) to "
      "16384 on each side, e.g. 800x500.";
  // Each expected line is the whole of standard error without its newline. Limits are tried just
  // outside their edge, such as 639x390 and 640x389 against a smallest size of 640x390. The size
  // 9000x400 is fine by itself but gives 18000x800 pixels at scale 2, beyond 16384.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {with({"--frobnicate"}), "--frobnicate: unknown option; see --help."},
      {with({"-x"}), "-x: unknown option; see --help."},
      {with({"--version=2"}), "--version: takes no value."},
      {{"--samples"}, "--samples: needs a value."},
      {with({"a.samplora", "b.samplora"}), "b.samplora: only one lesson can be opened; \"a.samplora\" is given already."},
      {with({"--distribution", "weibull"}),
       "--distribution: There is no distribution \"weibull\"; choose " + KindNameChoice() + "."},
      {with({"--param", "p"}), "--param: \"p\" must be KEY=VALUE, e.g. p=0.5."},
      {with({"--param", "p=0.5"}),
       "--param p: The uniform distribution has no parameter \"p\"; its parameters are a and b."},
      {with({"--param", "P=0.5", "--distribution", "bernoulli"}),
       "--param P: The bernoulli distribution has no parameter \"P\"; its parameter is p."},
      {with({"--distribution", "Binomial", "--param", "p=1.5"}), "--param p: p must be between 0 and 1."},
      {with({"--distribution", "binomial", "--param", "n=0.5"}),
       "--param n: n must be an integer between 1 and 1000."},
      {with({"--param", "b=-1"}), "--param b: a must be less than b."},
      {with({"--param", "a=1,5"}), "--param a: Use a point as the decimal separator, for example 1.5."},
      // A text that is no number: the field's name and what it takes.
      {with({"--distribution", "normal", "--param", "mu=abc"}), "--param mu: mu must be a number."},
      {with({"--distribution", "cauchy", "--param", "x0=abc"}), "--param x0: x0 must be a number."},
      {with({"--distribution", "bernoulli", "--param", "p=half"}), "--param p: p must be a number between 0 and 1."},
      {with({"--bins", "ten"}), "--bins: # Bins must be an integer between 1 and 50."},
      {with({"--observations", "1001"}), "--observations: # Observations must be an integer between 1 and 1000."},
      {with({"--bins", "0"}), "--bins: # Bins must be an integer between 1 and 50."},
      {with({"--mean-bins", "2.5"}), "--mean-bins: # x-Mean Bins must be an integer between 1 and 50."},
      {with({"--samples", "100001"}), "--samples: Samples must be a whole number between 1 and 100000."},
      {with({"--seed", "-1"}), "--seed: Seed must be a whole number between 0 and 4294967295."},
      {with({"--seed", "4294967296"}), "--seed: Seed must be a whole number between 0 and 4294967295."},
      {with({"--samples", "10", "--iteration", "11"}),
       "--iteration: Iteration must be a whole number between 1 and 10."},
      {with({d + "/p.samplora", "--samples", "300"}),
       "--samples: the lesson shows iteration 400, beyond 300 samples; give --iteration as well."},
      {with({d + "/missing.samplora"}), ReadLessonFile(d + "/missing.samplora").Problem},
      {with({d + "/junk.samplora"}),
       "Could not open \"" + d + "/junk.samplora\": The file is not valid JSON (illegal value at byte 1)."},
      {with({d + "/newer.samplora"}),
       "Could not open \"" + d + "/newer.samplora\": This lesson needs a newer version of Samplora Demo."},
      {{"--save-lesson", d + "/l.samplora", "--export-data", d + "/none/d.tsv"},
       "--export-data: Could not save \"" + d + "/none/d.tsv\": No such file or directory"},
      {{"--export-data", d + "/d.tsv", "--save-lesson", d}, "--save-lesson: Could not save \"" + d + "\": Is a directory"},
      {{"--export-data", "-", "--save-lesson", "-"}, "--save-lesson: only one output can go to standard output."},
      {{"--export-data", d + "/x", "--export-picture", d + "/x"},
       "--export-picture: \"" + d + "/x\" is the file of --export-data already."},
      {{"--export-data="}, "--export-data: needs a file name ('-': standard output)."},
      {with({"--size", "800x500"}), "--size: applies to --export-picture only."},
      {{"--export-picture", d + "/p.png", "--size", "800"}, SizeMsg},
      // Too small to show the picture's lines, by a pixel or by far.
      {{"--export-picture", d + "/p.png", "--size", "10x10"}, SizeMsg},
      {{"--export-picture", d + "/p.png", "--size", "300x200"}, SizeMsg},
      {{"--export-picture", d + "/p.png", "--size", "639x390"}, SizeMsg},
      {{"--export-picture", d + "/p.png", "--size", "640x389"}, SizeMsg},
      {{"--export-picture", d + "/p.png", "--scale", "0.5"}, "--scale: must be a number from 1 to 4 in steps of 0.25, e.g. 1.5 or 2."},
      {{"--export-picture", d + "/p.png", "--scale", "1.1"}, "--scale: must be a number from 1 to 4 in steps of 0.25, e.g. 1.5 or 2."},
      {{"--export-picture", d + "/p.png", "--size", "9000x400", "--scale", "2"},
       "--size: the picture would be 18000x800 pixels; at most 16384 on each side."},
      // Outside text comes back escaped, on one line.
      {with({"--distribution", "\x1b[2J\x07"}),
       "--distribution: There is no distribution \"\\x1b[2J\\x07\"; choose bernoulli, binomial, exponential, "
       "geometric, lognormal, normal, uniform, poisson, discrete-uniform, gamma, beta, student-t, cauchy, "
       "normal-mixture or data."},
      {with({"--\x1b]0;x"}), "--\\x1b]0;x: unknown option; see --help."},
      {with({d + "/a\nb.samplora"}), "Could not open \"" + d + "/a\\x0ab.samplora\": No such file or directory"},
      {{"--export-data", d + "/no/a\nb"}, "--export-data: Could not save \"" + d + "/no/a\\x0ab\": No such file or directory"},
      // The later kinds' keys and checks, and From Data's population.
      {with({"--distribution", "gamma", "--param", "lambda=1"}),
       "--param lambda: The gamma distribution has no parameter \"lambda\"; its parameters are k and theta."},
      {with({"--distribution", "poisson", "--param", "lambda=20000"}), "--param lambda: lambda must be at most 10000."},
      {with({"--distribution", "normal-mixture", "--param", "sigma2^2=0"}),
       "--param sigma2^2: sigma2^2 must be greater than 0."},
      {with({"--distribution", "data"}),
       "--distribution: From Data needs a population: give one with --population FILE."},
      {with({"--population", d + "/pop.csv", "--param", "mu=1"}),
       "--param mu: The data distribution has no parameter \"mu\"; it takes its values from the population."},
      {with({"--distribution", "normal", "--population", d + "/pop.csv"}),
       "--population: applies to --distribution data only."},
      {with({"--population", d + "/missing.csv"}),
       "--population: Could not open \"" + d + "/missing.csv\": No such file or directory"},
      {with({"--population", d + "/bad.csv"}),
       "--population: Could not open \"" + d + "/bad.csv\": Line 3 is not a number: \"abc\"."},
      // The statistic and the comparison.
      {with({"--statistic", "mode"}),
       "--statistic: There is no statistic \"mode\"; choose mean, sum, median, sd, variance, min, max, range, z or t."},
      {with({"--compare", "10"}), "--compare: The compared sample size must be a whole number between 1 and 9."},
      {with({"--compare", "0"}), "--compare: The compared sample size must be a whole number between 1 and 9."},
      {with({"--whole-number-bins=yes"}), "--whole-number-bins: takes no value."},
      {with({"--distribution", "cauchy", "--statistic", "z"}),
       "--statistic: The standardised mean z needs a population with a finite mean and variance; the Cauchy "
       "distribution has neither."},
      {with({"--statistic", "sd", "--observations", "1"}),
       "--statistic: The standard deviation needs at least 2 observations per sample."},
      // The statistic is the fault even with a comparison; a comparison that is one stays named.
      {with({"--distribution", "cauchy", "--statistic", "z", "--compare", "3"}),
       "--statistic: The standardised mean z needs a population with a finite mean and variance; the Cauchy "
       "distribution has neither."},
      {with({"--statistic", "sd", "--observations", "5", "--compare", "1"}),
       "--compare: The standard deviation needs at least 2 observations per sample."},
      // An option that takes one value is given once, each --param key once (flags may repeat).
      {with({""}), "An empty argument names no lesson file; leave it out or give a file name."},
      {with({"--seed", "1", "--seed", "2"}), "--seed: is given twice; it takes one value."},
      {with({"--statistic=sd", "--statistic", "sd"}), "--statistic: is given twice; it takes one value."},
      {{"--export-data", d + "/a.tsv", "--export-data", d + "/b.tsv"}, "--export-data: is given twice; it takes one value."},
      {with({"--distribution", "bernoulli", "--param", "p=junk", "--param", "p=0.3"}),
       "--param p: is given twice; give each parameter once."},
      {with({"--population", d + "/huge.csv"}),
       "--population: Value 1 of the population is too large: the sum of a sample would overflow."},
      // The check's words for a run that could not be drawn.
      {with({"--distribution", "lognormal", "--param", "mu=1e300"}),
       "--param mu: \u03bc is too large: the values would not fit the plot."},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + ' ';
    SCOPED_TRACE(shown);
    const TAnswer answer = Answer(c.args);
    EXPECT_EQ(answer.status, BadInputStatus);
    // Compared as a whole, so a second message, a missing newline or an unescaped control
    // character would also fail.
    EXPECT_EQ(answer.err, c.line + "\n");
    EXPECT_EQ(answer.out, "");
    // The listing compares names, not contents. It also catches a temporary file that a broken-off
    // save left beside its target.
    EXPECT_EQ(dir.Files(), before);
  }
}

// Without --seed the run starts from the clock; the lesson saved beside its
// data names that seed, so it makes the same data again.
TEST(CommandLineTest, ALessonSavedWithExportedDataReproducesItWithoutASeed) {
  const TTempDir dir;
  const std::string lesson = dir / "l.samplora";
  const TAnswer first = Answer({"--distribution", "poisson", "--samples", "40", "--export-data", "-", "--save-lesson",
                                lesson});
  ASSERT_EQ(first.status, 0) << first.err;
  // The lesson must hold the seed the run really used, not an empty one, or the second call would
  // start from the clock and draw other values.
  ASSERT_TRUE(ReadLessonFile(lesson).Lesson.Settings.Seed.has_value());
  const TAnswer again = Answer({lesson, "--export-data", "-"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  // A lesson saved without a run keeps having no seed: its run starts from the clock.
  ASSERT_EQ(Answer({"--save-lesson", dir / "none.samplora"}).status, 0);
  EXPECT_FALSE(ReadLessonFile(dir / "none.samplora").Lesson.Settings.Seed.has_value());
}

// --help lists every distribution with its parameters' keys as the program
// knows them, within 79 columns.
TEST(CommandLineTest, HelpListsEveryDistributionWithItsKeys) {
  const std::string help = Answer({"--help"}).out;
  EXPECT_EQ(help, UsageText);
  for (int kind = 0; kind < DistKindCount; ++kind) {
    TProbDist dist;
    dist.SetDistType(static_cast<TDistType>(kind));
    // The space in front keeps "normal" from being found inside "lognormal", and "uniform" inside
    // "discrete-uniform".
    std::string entry = std::string(" ") + DistNames[kind];
    const char* joint = " ";
    for (int slot : ParamSlots)
      if (UsesSlot(dist.ParamSet, slot)) {
        entry += joint + ParamKey(slot);
        joint = ", ";
      }
    if (!dist.ParamSet) entry += " (From Data)";
    // The entry must be followed by a space or a line end, or a last key that is only the
    // beginning of a longer one would pass. For the beta distribution the text looked for is "
    // beta alpha, beta".
    EXPECT_TRUE(help.find(entry + ' ') != std::string::npos || help.find(entry + '\n') != std::string::npos) << entry;
  }
  EXPECT_NE(help.find("  --population FILE "), std::string::npos);
  // Steps from one newline to the next; `end - start` is the line's length in bytes without its
  // newline.
  for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

// The disk fills up while the lesson is written, after the data text: the
// data file must not stay either.
long FailOnLessons(int fd, const char* data, size_t size) {
  // A lesson is recognised by its first two bytes, an opening brace and a newline. The data and
  // summary texts begin with a word, so they go through to the real write. The size is tested
  // first so that a shorter piece is not read past its end.
  if (size >= 2 && data[0] == '{' && data[1] == '\n') {
    // The caller learns of the failure as from a real write, by -1 and errno; ENOSPC is what gives
    // the "No space left on device" that the test expects.
    errno = ENOSPC;
    return -1;
  }
#ifdef _WIN32
  return _write(fd, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

// The data text is written without trouble before the lesson fails, so an empty folder at the end
// shows that the finished output was withdrawn too and that no temporary file stayed.
TEST(CommandLineTest, AWriteThatFailsLateLeavesNoOutputAtAll) {
  const TTempDir dir;
  TAtomicFile::SetWriteHook(FailOnLessons);
  const TAnswer answer = Answer({"--export-data", dir / "d.tsv", "--save-lesson", dir / "l.samplora"});
  // The hook is shared by the whole process, so it is removed before the checks; left in place, it
  // would make later tests fail when they save a lesson.
  TAtomicFile::SetWriteHook(nullptr);
  EXPECT_EQ(answer.status, BadInputStatus);
  EXPECT_EQ(answer.err, "--save-lesson: " + SaveErrorText(dir / "l.samplora", "No space left on device") + "\n");
  EXPECT_EQ(dir.Files(), std::vector<std::string>());
}

// The summary is the run's, the window's Copy Summary of the same run, with
// the user's decimal separator; it is all or nothing with the other outputs,
// and shares no file with them.
TEST(CommandLineTest, TheExportedSummaryIsTheWindowsAndAllOrNothing) {
  const TTempDir dir;
  const TAnswer answer = Answer({"--distribution", "poisson", "--samples", "60", "--iteration", "50", "--seed", "4",
                                 "--statistic", "median", "--export-summary", "-", "--export-data", dir / "d.tsv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  // Fields not set here keep their defaults, among them Poisson's lambda, the observations and the
  // bins. They must equal the command line's start values for the two summaries to agree.
  TRunSettings settings;
  settings.Kind = dtPoisson;
  settings.Samples = 60;
  settings.Seed = 4;
  settings.Shape.Statistic = TStatistic::Median;
  TSession session(0);
  session.Reset(settings);
  session.GoTo(50);
  session.Finish();
  EXPECT_EQ(answer.out, TRunSummary(session.Run()).Text('.'));
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the header and the iteration's row, whose theory columns are empty.
  EXPECT_EQ(answer.out.rfind("statistic\tobserved\ttheory\ttheory is\nIteration\t50\t\t\n", 0), 0u) << answer.out;

  TAtomicFile::SetWriteHook(FailOnLessons);
  const TAnswer late = Answer({"--export-summary", dir / "s.tsv", "--save-lesson", dir / "l.samplora"});
  TAtomicFile::SetWriteHook(nullptr);
  EXPECT_EQ(late.status, BadInputStatus);
  // Only the summary is looked for, because the folder still holds d.tsv from the first call,
  // which succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir / "s.tsv")) << "the summary stayed after the lesson failed";

  const TAnswer same = Answer({"--export-picture", dir / "x.png", "--export-summary", dir / "./x.png"});
  EXPECT_EQ(same.status, BadInputStatus);
  // When the two spellings differ, the message ends with the other one in brackets, so the user
  // can see which two names meet; names spelt alike get the shorter message.
  EXPECT_EQ(same.err, "--export-summary: \"" + dir / "./x.png" + "\" is the file of --export-picture already (\"" +
                          dir / "x.png" + "\").\n");
  // The summary is typed first and is still the option refused, so the one named is not simply the
  // one that came last on the command line.
  EXPECT_EQ(ParseCommandLine({"--export-summary", "-", "--export-data", "-"}).Problem,
            "--export-summary: only one output can go to standard output.");
  EXPECT_EQ(ParseCommandLine({"--export-summary", ""}).Problem,
            "--export-summary: needs a file name ('-': standard output).");
  EXPECT_EQ(ParseAddressQuery("export-summary=s.tsv").Action, TCommandAction::Fail);
}

// Two outputs naming one file would leave only the last: they are refused
// before anything is written, however the names are spelt.
TEST(CommandLineTest, OutputsNamingOneFileAreRefused) {
  struct TCase {
    const char* data;
    const char* lesson;
    bool refused;
  };
  // The file x.tsv does not exist when the names are compared, so its spellings must be matched as
  // paths, whereas link.tsv has to be followed to real.tsv. The last row is the counter-check that
  // two different names are accepted.
  const TCase cases[] = {
      {"x.tsv", "./x.tsv", true},     {"x.tsv", "sub/../x.tsv", true}, {"real.tsv", "link.tsv", true},
      {"real.tsv", "./real.tsv", true}, {"x.tsv", "y.samplora", false},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(std::string(row.data) + " and " + row.lesson);
    // A new folder for each row, so that the files the accepted row writes cannot disturb another
    // row's listing.
    const TTempDir dir;
    std::filesystem::create_directory(dir.path / "sub");
    std::ofstream(dir / "real.tsv") << "old";
    // The target is given without a folder, and a relative link is resolved from the folder that
    // holds it, so it points to the real.tsv written above.
    std::filesystem::create_symlink("real.tsv", dir.path / "link.tsv");
    const TAnswer answer = Answer({"--export-data", dir / row.data, "--save-lesson", dir / row.lesson});
    if (row.refused) {
      EXPECT_EQ(answer.status, BadInputStatus);
      EXPECT_EQ(answer.err, "--save-lesson: \"" + dir / row.lesson + "\" is the file of --export-data already (\"" +
                                dir / row.data + "\").\n");
      // The listing holds exactly what was there before, with no x.tsv added. The extra
      // parentheses keep the macro from splitting the braced list at its commas.
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"link.tsv", "real.tsv", "sub"}));
    } else {
      EXPECT_EQ(answer.status, 0) << answer.err;
    }
  }
#ifndef _WIN32
  // A device takes every output in turn. Root gets a null device of its own:
  // a fault must not replace the machine's.
  const TTempDir dir;
  const std::string device = ::geteuid() == 0 ? dir / "null" : "/dev/null";
  if (::geteuid() == 0) {
    // On Linux the character device with major number 1 and minor number 3 is the null device.
    // Creating one takes root's rights, so other users are given the system's own.
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  std::filesystem::create_symlink(device, dir.path / "link");
  // Both outputs reach the same device, one of them through a link. For a regular file this would
  // be refused, but a device is not overwritten by the second output.
  const TAnswer answer = Answer({"--export-data", device, "--save-lesson", dir / "link"});
  EXPECT_EQ(answer.status, 0) << answer.err;
  struct stat info {};
  // Saving by renaming a finished file over the target would leave a regular file here, so the
  // device must still be a character device afterwards.
  EXPECT_TRUE(::stat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode));
#endif
}

}  // namespace

// A page's address reads as the command line: the same names, values and
// messages; only files are out of a link's reach.
TEST(CommandLineTest, AnAddressQueryReadsAsTheOptionsItNames) {
  // Each item splits at its first '=', so "param=lambda=2.5" passes "lambda=2.5" on as the
  // option's value. The empty item between the two '&' is skipped, and a name without '=' is a
  // flag.
  const TCommandLine link =
      ParseAddressQuery("distribution=exponential&param=lambda=2.5&seed=12345&observations=30&&same-axis");
  ASSERT_EQ(link.Action, TCommandAction::Window) << link.Problem;
  EXPECT_TRUE(link.StartRun);
  EXPECT_EQ(link.Lesson.Settings.Kind, dtExponential);
  EXPECT_EQ(link.Lesson.Settings.Params[SlotLambda], 2.5);
  EXPECT_EQ(link.Lesson.Settings.Seed, 12345u);
  EXPECT_EQ(link.Lesson.Settings.Observations, 30);
  EXPECT_TRUE(link.Lesson.Settings.Shape.SameAxis);

  // Escapes as a browser writes them: %5E for '^' (and '+' for a space, below).
  const TCommandLine escaped = ParseAddressQuery("distribution=Normal-Mixture&param=sigma1%5E2=4");
  // The distribution's name is accepted in mixed case here, unlike a parameter's key, where a
  // capital "P" is refused for the Bernoulli distribution.
  ASSERT_EQ(escaped.Action, TCommandAction::Window) << escaped.Problem;
  EXPECT_EQ(escaped.Lesson.Settings.Kind, dtNormalMixture);
  EXPECT_EQ(escaped.Lesson.Settings.Params[SlotSigma1Sq], 4);

  const TCommandLine empty = ParseAddressQuery("");
  EXPECT_EQ(empty.Action, TCommandAction::Window);
  EXPECT_FALSE(empty.StartRun);

  // A bad value gets the command line's own message.
  const struct {
    const char* query;
    std::vector<std::string> args;
  } same[] = {
      {"observations=0", {"--observations", "0"}},
      {"param=lambda=-1&distribution=exponential", {"--param", "lambda=-1", "--distribution", "exponential"}},
      {"colour=red", {"--colour=red"}},
      {"same-axis=1", {"--same-axis=1"}},
      {"seed=", {"--seed="}},
      {"seed=1+2%", {"--seed=1 2%"}},
  };
  for (const auto& c : same) {
    const TCommandLine page = ParseAddressQuery(c.query);
    EXPECT_EQ(page.Action, TCommandAction::Fail) << c.query;
    EXPECT_EQ(page.Problem, ParseCommandLine(c.args).Problem) << c.query;
  }
  // An export to "-" is refused as well, although it names standard output and no real file: these
  // options are barred from links whatever their value.
  for (const char* file : {"population=heights.csv", "seed=1&export-data=-", "save-lesson=a.samplora"}) {
    const TCommandLine page = ParseAddressQuery(file);
    EXPECT_EQ(page.Action, TCommandAction::Fail) << file;
    EXPECT_NE(page.Problem.find("a link cannot name a file"), std::string::npos) << page.Problem;
  }
}
