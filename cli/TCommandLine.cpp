/*
 * Turns arguments, or the query of a page's address, into one TCommandLine that either says what
 * to do or carries a single problem. TParser first sorts the raw texts into given_ and params_,
 * then runs its Apply steps in a fixed order, each laying its options over what line_ holds:
 * lesson, settings, run, shape, outputs, picture. The order matters because later steps check
 * against values that earlier ones settled, such as the iteration against the samples. The first
 * step to fail replaces line_ with the problem and ends the chain. A query is rewritten as
 * arguments and goes through the same parser.
 */
#include "cli/TCommandLine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "cli/KindUsage.h"
#include "lesson/LessonFile.h"
#include "platform/ShownText.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/PopulationText.h"
#include "sim/TRunExport.h"
#include "sim/TRunLimits.h"
#include "sim/TTypedSettings.h"

namespace {

// The usage text above the list of kinds, and below it.
const char* const UsageHead =
    "Usage: samplora-demo [OPTIONS] [LESSON]\n"
    "Opens the window with the lesson file LESSON (.samplora) and the options\n"
    "applied; with --export-data, --export-picture, --export-summary or\n"
    "--save-lesson it writes those files instead and opens no window.\n"
    "\n"
    "  --distribution NAME    any case; each with its parameters' keys:\n";
// The picture's default size, smallest size and scale range are typed out here, so a change to
// DefaultPictureWidth, MinPictureWidth, MaxPictureScale or their companions in the header needs
// the same change in this text.
const char* const UsageTail =
    "  --param KEY=VALUE      a parameter of the distribution by its key, as Copy\n"
    "                         Data names it; repeatable\n"
    "  --population FILE      the values From Data draws from: one column of numbers\n"
    "                         (text, CSV or TSV, a header line skipped), '.' or the\n"
    "                         locale's decimal separator, up to 1000000 values;\n"
    "                         ';' cells take ',' as the decimal separator;\n"
    "                         implies --distribution data\n"
    "  --column NAME|N        the column of a --population file of several, by its\n"
    "                         header's name or its number from 1\n"
    "  --observations M  --samples N  --bins B  --mean-bins B\n"
    "  --seed S  --iteration K\n"
    "  --statistic NAME       the statistic of each sample: mean, sum, median, sd,\n"
    "                         variance, min, max, range, z or t (default mean)\n"
    "  --compare M2           also the statistic of each sample's first M2 values,\n"
    "                         1 <= M2 < M\n"
    "  --whole-number-bins    bins centred on whole numbers (the discrete kinds)\n"
    "  --same-axis            the statistic on the population's axis\n"
    "  --theory-curve  --population-curve\n"
    "                         draw the curve of View > Theory Curve, of\n"
    "                         View > Population Curve\n"
    "  --export-data FILE     write the Copy Data text of samples 1..K\n"
    "                         ('-' = standard output)\n"
    "  --export-picture FILE  write the picture as PNG, as Save Picture does\n"
    "  --export-summary FILE  write the picture's statistics and each histogram's\n"
    "                         bins against theory, tab-separated, as Copy Summary\n"
    "  --size WxH             the picture's size in logical pixels (default 800x500;\n"
    "                         at least 640x390)\n"
    "  --scale R              device pixel ratio of the exported picture (default 1;\n"
    "                         1 to 4 in steps of 0.25)\n"
    "  --save-lesson FILE     write these settings as a lesson\n"
    "  --help  --version\n"
    "\n"
    "Options apply over the lesson, the lesson over the start values. Numbers in\n"
    "options take '.' as the decimal separator. Without a seed the run starts from\n"
    "the clock; the data text names the seed. --iteration defaults to the last\n"
    "sample. A bad argument prints one line on standard error and ends with\n"
    "status 2.\n";

// The list of kinds is made from KindTable, so a kind added there shows up in --help without a
// change to the texts above.
const std::string Usage = UsageHead + KindUsageLines(KindTable) + UsageTail;

}  // namespace

// Points into Usage, so it must be defined after it: within one file, such objects are initialised
// in the order they stand. Another file's static initialiser must not read it, since the order
// across files is not fixed.
const char* const UsageText = Usage.c_str();

namespace {

// The options in the order --help lists them; Value: it takes one.
struct TOption {
  // With its leading dashes. Scan compares it whole, so an abbreviation such as --dist is an
  // unknown option.
  const char* Name;
  bool Value;
};
// An option has to stand here to be accepted at all; the lists below only sort the ones that do. A
// new entry with Value false must join FlagOptions too, or Scan would answer it as --version.
constexpr TOption Options[] = {
    {"--distribution", true}, {"--param", true},          {"--population", true}, {"--column", true},
    {"--observations", true},
    {"--samples", true},      {"--bins", true},           {"--mean-bins", true},  {"--seed", true},
    {"--iteration", true},    {"--export-data", true},    {"--export-picture", true}, {"--export-summary", true},
    {"--size", true},
    {"--scale", true},        {"--save-lesson", true},    {"--statistic", true},  {"--compare", true},
    {"--whole-number-bins", false}, {"--same-axis", false}, {"--theory-curve", false}, {"--population-curve", false},
    {"--help", false},      {"--version", false},
};

// The options that set the run rather than say what to write.
constexpr const char* RunOptions[] = {"--distribution", "--param",     "--population", "--observations",
                                      "--samples",      "--bins",      "--mean-bins",  "--seed",
                                      "--iteration",    "--statistic", "--compare",    "--whole-number-bins",
                                      "--same-axis",    "--theory-curve", "--population-curve"};
// The options that take no value and turn a choice on.
constexpr const char* FlagOptions[] = {"--whole-number-bins", "--same-axis", "--theory-curve", "--population-curve"};
// The options that name a file to read or write.
constexpr const char* FileOptions[] = {"--population", "--export-data", "--export-picture", "--export-summary",
                                       "--save-lesson"};

// Good for one Parse only: given_, params_ and line_ are filled as it goes and are not cleared for
// a second pass.
class TParser {
 public:
  // `link`: the arguments come from a page's address (ParseAddressQuery).
  TParser(const std::vector<std::string>& args, bool link) : args_(args), link_(link) {}

  TCommandLine Parse() {
    // The chain stops at the first false, and line_ is then already the complete answer: Fail from
    // any step, or Help or Version from Scan. The action and StartRun are settled only when every
    // step has passed.
    if (Scan() && ApplyLesson() && ApplySettings() && ApplyRun() && ApplyShape() && ApplyOutputs() &&
        ApplyPicture()) {
      const bool output = !line_.DataPath.empty() || !line_.PicturePath.empty() || !line_.SummaryPath.empty() ||
                          !line_.SavePath.empty();
      line_.Action = output ? TCommandAction::Export : TCommandAction::Window;
      // An option outside RunOptions does not start a run by itself: a link with just column=2
      // opens the window and leaves StartRun false.
      line_.StartRun = !line_.LessonPath.empty() || runOptionGiven_;
    }
    return line_;
  }

 private:
  // Starts line_ afresh, so no half-applied setting leaves together with the problem. Neither
  // argument may refer into line_, which is reset before they are read. The result is false each
  // time, so that a step can end with "return Fail(...)".
  bool Fail(const std::string& where, const std::string& problem) {
    line_ = TCommandLine();
    line_.Action = TCommandAction::Fail;
    // Names and values from the arguments are in it: one line, shown as it is.
    line_.Problem = ShownText(where.empty() ? problem : where + ": " + problem);
    return false;
  }

  // Reads the arguments into the values given; false when done (help,
  // version) or refused.
  bool Scan() {
    bool optionsEnded = false;
    for (size_t i = 0; i < args_.size(); ++i) {
      const std::string& arg = args_[i];
      // A lone "-" is shorter than two characters and so counts as a lesson name, as does
      // everything after "--", even with a leading dash.
      if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
        // An empty argument is most likely a variable of a script that was never set.
        if (arg.empty()) return Fail({}, "An empty argument names no lesson file; leave it out or give a file name.");
        if (!line_.LessonPath.empty())
          return Fail(arg, "only one lesson can be opened; \"" + line_.LessonPath + "\" is given already.");
        line_.LessonPath = arg;
        continue;
      }
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      // Only the first '=' splits: --param=p=0.5 gives the name --param and the value p=0.5.
      // Without one, equals is npos and substr takes the whole argument as the name.
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const TOption* option = nullptr;
      for (const TOption& o : Options)
        if (name == o.Name) option = &o;
      if (!option) return Fail(name, "unknown option; see --help.");
      for (const char* run : RunOptions)
        if (name == run) runOptionGiven_ = true;
      if (!option->Value) {
        if (equals != std::string::npos) return Fail(name, "takes no value.");
        if (std::find(std::begin(FlagOptions), std::end(FlagOptions), name) != std::end(FlagOptions)) {
          // Plain assignment, so a flag given twice does no harm, unlike an option with a value.
          // The empty text only marks it as given.
          given_[name] = {};
          continue;
        }
        // Drops whatever was read so far and looks at no later argument. A bad argument before
        // --help has already failed; one after it goes unnoticed.
        line_ = TCommandLine();
        line_.Action = name == "--help" ? TCommandAction::Help : TCommandAction::Version;
        return false;
      }
      // The next argument is taken whatever it looks like, which lets '-' follow --export-data.
      // "--seed=" gives an empty value, not a missing one, and is left for the later steps to
      // judge.
      std::string value;
      if (equals != std::string::npos)
        value = arg.substr(equals + 1);
      else if (i + 1 < args_.size())
        value = args_[++i];
      else
        return Fail(name, "needs a value.");
      if (name == "--param") {
        const size_t split = value.find('=');
        if (split == std::string::npos) return Fail(name, "\"" + value + "\" must be KEY=VALUE, e.g. p=0.5.");
        const std::string key = value.substr(0, split);
        // params_ is a list in the order given, which lets ApplySettings report the first bad key,
        // so a repeated key is found by walking it.
        for (const auto& param : params_)
          if (param.first == key) return Fail(name + " " + key, "is given twice; give each parameter once.");
        params_.emplace_back(key, value.substr(split + 1));
      } else {
        // Which of two values was meant cannot be known: neither wins.
        if (!given_.emplace(name, value).second) return Fail(name, "is given twice; it takes one value.");
      }
    }
    return true;
  }

  // Null when the option was not given. A flag gives a pointer to an empty text, so test the
  // pointer and not the text. The pointer stays good after Scan, as no later step changes given_.
  const std::string* Given(const std::string& name) const {
    const auto it = given_.find(name);
    return it == given_.end() ? nullptr : &it->second;
  }

  // Replaces the start values as a whole, so it has to run before any step that lays an option
  // over them.
  bool ApplyLesson() {
    if (line_.LessonPath.empty()) return true;
    TLessonRead read = ReadLessonFile(line_.LessonPath);
    if (!read.Ok()) return Fail({}, read.Problem);
    line_.Lesson = std::move(read.Lesson);
    return true;
  }

  // Settles the kind, then the population, then the parameters, because each depends on the one
  // before: the kind decides whether a population may be given and which keys exist. The lesson's
  // settings stay untouched until the check has passed them all.
  bool ApplySettings() {
    TRunSettings& settings = line_.Lesson.Settings;
    // Numbers from the lesson stay numbers; only the options' texts are read here.
    TTypedSettings typed(ValuesOf(settings), '.');
    // A reference into typed, so the kind and population set through it below are the ones
    // typed.Check() sees.
    TSettingValues& values = typed.Values;
    const std::string* kindName = Given("--distribution");
    if (kindName) {
      const std::optional<TDistType> kind = DistKindNamed(*kindName);
      if (!kind) return Fail("--distribution", UnknownKindText(*kindName));
      values.Kind = *kind;
    }
    // A population replaces the lesson's and means From Data, unless another
    // kind is named: then it would go unused, surely not what was meant.
    const std::string* column = Given("--column");
    if (column) {
      // ReadPopulationFile gets an empty text when no column was asked for, so an empty name could
      // not be told from none.
      if (column->empty()) return Fail("--column", "needs a column: the header's name or a number from 1.");
      // A link's column waits for the table the page's File menu opens.
      if (!Given("--population")) {
        if (!link_) return Fail("--column", "applies to --population only; a lesson keeps its population's values.");
        line_.PopulationColumn = *column;
      }
    }
    if (const std::string* path = Given("--population")) {
      if (kindName && !DrawsFromPopulation(values.Kind))
        return Fail("--population", "applies to --distribution data only.");
      // The file reads as File > Open Population reads it in the window.
      TPopulationRead read = ReadPopulationFile(*path, DecimalSeparator(), column ? *column : std::string());
      if (read.ColumnNeeded) read.Problem += " Give it with --column NAME or --column N.";
      // Puts the problem to --column only if one was given and the file got as far as yielding a
      // list of columns; otherwise the file itself is named.
      if (!read.Ok()) return Fail(column && !read.Columns.empty() ? "--column" : "--population", read.Problem);
      values.Kind = dtData;
      // Moves only Values out of read; its Columns and Column are still needed below.
      values.Population = std::make_shared<const TPopulation>(std::move(read.Values));
      // Built from char8_t, the path is taken as UTF-8 on every platform; from plain char, Windows
      // would read it in its code page. data/heights.csv gives heights.csv.
      const std::u8string name = std::filesystem::path(std::u8string(path->begin(), path->end())).filename().u8string();
      line_.PopulationSource = std::string(name.begin(), name.end());
      if (read.Column > 0) line_.PopulationColumnRead = ColumnText(read.Columns, read.Column);
    }
    // A lesson that draws from data brings its own population, so this stops only a run that got
    // one from neither the lesson nor --population.
    if (DrawsFromPopulation(values.Kind) && !values.Population)
      return Fail("--distribution", "From Data needs a population: give one with --population FILE.");
    std::string lastKey[ParamSlotCount + 1];  // the option's key by slot, so a problem names it as typed
    for (const auto& [key, value] : params_) {
      if (const std::string problem = ParamKeyProblem(values.Kind, key); !problem.empty())
        return Fail("--param " + key, problem);
      // The dereference relies on the test above: a key without a problem has a slot in this kind.
      const int slot = *SlotOfKey(values.Kind, key);
      typed.Type(TSettingField::Param, slot, value);
      lastKey[slot] = key;
    }
    // Used twice: to hand the texts over, and after a failed check to turn the problem's field
    // back into the option that set it.
    const struct {
      TSettingField field;
      const char* option;
    } fields[] = {{TSettingField::Observations, "--observations"},
                  {TSettingField::Bins, "--bins"},
                  {TSettingField::MeanBins, "--mean-bins"}};
    for (const auto& field : fields)
      if (const std::string* value = Given(field.option)) typed.Type(field.field, 0, *value);

    // Checked once, after all the texts are in, so that a value which fits only together with
    // another option is not refused too early.
    const TSettingsCheck check = typed.Check();
    if (check.Ok()) {
      settings.TakeChecked(check.Settings);
      return true;
    }
    // The lesson alone passed the check: an option made it fail. Name the
    // field's own option, else the option that changed its neighbours.
    const TSettingProblem& problem = check.Problem;
    std::string where;
    if (problem.Field == TSettingField::Param && !lastKey[problem.Slot].empty())
      where = "--param " + lastKey[problem.Slot];
    for (const auto& field : fields)
      if (problem.Field == field.field && Given(field.option)) where = field.option;
    // From here the blame goes by likelihood: the population for a problem of no single field,
    // then the first parameter given, then the kind. If none of them was given, where stays empty
    // and the message stands alone.
    if (where.empty() && problem.Field == TSettingField::None && Given("--population")) where = "--population";
    if (where.empty() && !params_.empty()) where = "--param " + params_.front().first;
    if (where.empty() && Given("--distribution")) where = "--distribution";
    return Fail(where, problem.Message);
  }

  // The samples are settled first, since they are the upper bound of the iteration.
  bool ApplyRun() {
    TLesson& lesson = line_.Lesson;
    if (const std::string* text = Given("--samples")) {
      const auto samples = ParseWholeNumber(*text, 1, MaxSamples);
      if (!samples) return Fail("--samples", SamplesRangeText);
      lesson.Settings.Samples = static_cast<int>(*samples);
    }
    if (const std::string* text = Given("--seed")) {
      // The upper bound is the largest uint32_t, so the cast below loses nothing. 0 is a seed like
      // any other; only a lesson without a Seed starts from the clock.
      const auto seed = ParseWholeNumber(*text, 0, UINT32_MAX);
      if (!seed) return Fail("--seed", SeedRangeText);
      lesson.Settings.Seed = static_cast<uint32_t>(*seed);
    }
    const int samples = lesson.Settings.Samples;
    if (const std::string* text = Given("--iteration")) {
      const auto iteration = ParseWholeNumber(*text, 1, static_cast<uint64_t>(samples));
      if (!iteration) return Fail("--iteration", IterationRangeText(samples));
      lesson.Iteration = static_cast<int>(*iteration);
    } else if (lesson.Iteration && *lesson.Iteration > samples) {
      // A lesson showing iteration 80 with --samples 50 ends here, as 80 > 50; it is refused
      // rather than moved to 50. With --iteration the branch above would have replaced the 80.
      return Fail("--samples", "the lesson shows iteration " + IntToStr(*lesson.Iteration) + ", beyond " +
                                   IntToStr(samples) + " samples; give --iteration as well.");
    }
    return true;
  }

  // Needs the kind and the observations that ApplySettings has settled: both the range of
  // --compare and ShapeProblem depend on them.
  bool ApplyShape() {
    TRunSettings& settings = line_.Lesson.Settings;
    TRunShape& shape = settings.Shape;
    if (const std::string* text = Given("--statistic")) {
      const std::optional<TStatistic> statistic = StatisticNamed(*text);
      if (!statistic) return Fail("--statistic", UnknownStatisticText(*text));
      shape.Statistic = *statistic;
    }
    if (const std::string* text = Given("--compare")) {
      // With 30 observations the bound is 29. With 1 it would be 0, below the lower bound, so max
      // lifts it to 1; a typed 1 then parses and is refused by the second test, as 1 >= 1.
      const auto compare = ParseWholeNumber(*text, 1, static_cast<uint64_t>(std::max(1, settings.Observations - 1)));
      if (!compare || *compare >= static_cast<uint64_t>(settings.Observations))
        return Fail("--compare", CompareRangeText(settings.Observations));
      shape.Compare = static_cast<int>(*compare);
    }
    // Flags only switch on: what a lesson has turned on stays on without them.
    if (Given("--whole-number-bins")) shape.WholeNumberBins = true;
    if (Given("--same-axis")) shape.SameAxis = true;
    if (Given("--theory-curve")) line_.Lesson.View.TheoryCurve = true;
    if (Given("--population-curve")) line_.Lesson.View.PopulationCurve = true;
    // Checked even if no shape option was given, because a new kind or number of observations can
    // make the lesson's own shape unfit.
    if (const std::optional<TSettingProblem> problem = ShapeProblem(settings)) {
      // A statistic the population or the sample size cannot have fails
      // whatever is compared: then the comparison is not what is wrong.
      TRunSettings uncompared = settings;
      // A trial copy with the comparison off: if its problem is gone, the comparison caused it.
      uncompared.Shape.Compare = 0;
      const bool compared = Given("--compare") && !ShapeProblem(uncompared);
      const char* where = compared                  ? "--compare"
                          : Given("--statistic")    ? "--statistic"
                          : Given("--observations") ? "--observations"
                                                    : "--distribution";
      return Fail(where, problem->Message);
    }
    return true;
  }

  bool ApplyOutputs() {
    const struct {
      const char* option;
      std::string TCommandLine::*path;
    } outputs[] = {{"--export-data", &TCommandLine::DataPath},
                   {"--export-picture", &TCommandLine::PicturePath},
                   {"--export-summary", &TCommandLine::SummaryPath},
                   {"--save-lesson", &TCommandLine::SavePath}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
      const std::string* path = Given(outputs[i].option);
      if (!path) continue;
      if (path->empty()) return Fail(outputs[i].option, "needs a file name ('-': standard output).");
      // Looks only at the outputs earlier in the table, so each pair is compared once, and the one
      // later in the table is named whatever order they were typed in. The texts are compared as
      // given.
      for (size_t j = 0; j < i; ++j)
        if (line_.*outputs[j].path == *path)
          return Fail(outputs[i].option, *path == "-" ? std::string("only one output can go to standard output.")
                                                      : "\"" + *path + "\" is the file of " + outputs[j].option +
                                                            " already.");
      line_.*outputs[i].path = *path;
    }
    return true;
  }

  // Runs after ApplyOutputs, as it needs PicturePath to tell whether --size and --scale have a
  // picture to apply to.
  bool ApplyPicture() {
    const std::string* size = Given("--size");
    const std::string* scale = Given("--scale");
    for (const char* option : {"--size", "--scale"})
      if (Given(option) && line_.PicturePath.empty()) return Fail(option, "applies to --export-picture only.");
    if (size) {
      // 800x500 splits at index 3 into 800 and 500. Without an x, the width takes the whole text
      // and the height is nullopt, so the size is refused.
      const size_t x = size->find_first_of("xX");
      const auto width = ParseWholeNumber(size->substr(0, x), MinPictureWidth, MaxPictureSide);
      const auto height =
          x == std::string::npos ? std::nullopt : ParseWholeNumber(size->substr(x + 1), MinPictureHeight, MaxPictureSide);
      if (!width || !height)
        return Fail("--size", "must be WIDTHxHEIGHT in whole logical pixels, from " + IntToStr(MinPictureWidth) + "x" +
                                  IntToStr(MinPictureHeight) + " (the smallest that shows every line) to " +
                                  IntToStr(MaxPictureSide) + " on each side, e.g. 800x500.");
      line_.PictureWidth = static_cast<int>(*width);
      line_.PictureHeight = static_cast<int>(*height);
    }
    if (scale) {
      const std::string range = "must be a number from 1 to " + FloatToStrShortest(MaxPictureScale, '.') +
                                " in steps of " + FloatToStrShortest(PictureScaleStep, '.') + ", e.g. 1.5 or 2.";
      try {
        // Written before its range is checked; a refusal resets line_, so a bad scale does not
        // stay behind.
        line_.PictureScale = StrToFloat(*scale, '.');
      } catch (const EConvertError&) {
        return Fail("--scale", range);
      }
      // 1.5 / 0.25 = 6 is a whole step and passes; 1.1 / 0.25 = 4.4 is not. Dividing by a power of
      // two is exact in binary, so the test needs no tolerance; a step such as 0.1 would.
      const double steps = line_.PictureScale / PictureScaleStep;
      // Negated as a whole so that NaN, which fails every comparison, is refused too.
      if (!(line_.PictureScale >= 1 && line_.PictureScale <= MaxPictureScale && std::trunc(steps) == steps))
        return Fail("--scale", range);
    }
    // The view's bitmap rounds each side to whole device pixels the same way.
    const long deviceWidth = std::lround(line_.PictureWidth * line_.PictureScale);
    const long deviceHeight = std::lround(line_.PictureHeight * line_.PictureScale);
    // Size and scale can each be in range and still be too much together: 8000x500 at 3 makes
    // 24000 device pixels wide, above 16384.
    if (deviceWidth > MaxPictureSide || deviceHeight > MaxPictureSide)
      return Fail(size ? "--size" : "--scale", "the picture would be " + IntToStr(deviceWidth) + "x" +
                                                   IntToStr(deviceHeight) + " pixels; at most " +
                                                   IntToStr(MaxPictureSide) + " on each side.");
    return true;
  }

  // A reference, so the caller's vector must outlive the parser.
  const std::vector<std::string>& args_;
  // Its one effect is to let --column stand without --population.
  const bool link_;
  TCommandLine line_;
  // Flags are here with an empty text. --param is not, because it may be repeated with other keys.
  std::map<std::string, std::string> given_;                  // option -> its value
  std::vector<std::pair<std::string, std::string>> params_;  // key, value text, in the order given
  bool runOptionGiven_ = false;
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) { return TParser(args, false).Parse(); }

namespace {

// Gives 0 to 15, or -1 for any other character; a caller must rule out -1 before calculating with
// it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A part of a query as typed in a form: '+' a space, %XX the byte XX; a '%'
// without two hex digits stays as it is.
std::string DecodeQueryPart(const std::string& part) {
  std::string text;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '+') {
      text += ' ';
    } else if (part[i] == '%' && i + 2 < part.size() && HexDigit(part[i + 1]) >= 0 && HexDigit(part[i + 2]) >= 0) {
      // %2B gives 2 * 16 + 11 = 43, a '+'. Decoded text is not decoded again: %2541 becomes %41.
      // Bytes are joined one by one, so a UTF-8 letter sent as several %XX comes out whole.
      text += static_cast<char>(HexDigit(part[i + 1]) * 16 + HexDigit(part[i + 2]));
      i += 2;
    } else {
      text += part[i];
    }
  }
  return text;
}

}  // namespace

// Splits at '&' before decoding, so an '&' written as %26 inside a value stays part of that value.
TCommandLine ParseAddressQuery(const std::string& query) {
  std::vector<std::string> args;
  // After the last item start becomes size + 1, which ends the loop. An empty query makes one pass
  // and yields no arguments.
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string item = query.substr(start, end - start);
    start = end + 1;
    // Comes from a doubled or trailing '&'. Left in, it would become the argument "--", which ends
    // the options and turns what follows into lesson names.
    if (item.empty()) continue;
    const size_t equals = item.find('=');
    const std::string name = "--" + DecodeQueryPart(item.substr(0, equals));
    if (std::find(std::begin(FileOptions), std::end(FileOptions), name) != std::end(FileOptions)) {
      TCommandLine refused;
      refused.Action = TCommandAction::Fail;
      refused.Problem = ShownText(name) + ": a link cannot name a file; the page's File menu opens and saves them.";
      return refused;
    }
    // param=lambda=1 becomes --param=lambda=1, which Scan splits at its first '=' again, leaving
    // lambda=1 as the value.
    args.push_back(equals == std::string::npos ? name : name + "=" + DecodeQueryPart(item.substr(equals + 1)));
  }
  return TParser(args, true).Parse();
}
