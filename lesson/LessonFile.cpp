/*
 * Turns lesson JSON into a TLesson and back. The bytes, read up to one past the size limit, are
 * parsed by Qt and given to a reader that takes the root object in groups: header, settings, run,
 * shape, view. The groups share one problem string, and the first to fill it ends the reading, so
 * a failed read yields a fresh lesson and that problem. Writing appends text line by line, which
 * fixes the key order here, and the finished text is saved all or nothing.
 */
#include "lesson/LessonFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ShownText.h"
#include "platform/TextConv.h"
#include "prob/TPopulation.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunExport.h"
#include "sim/TRunLimits.h"

namespace {

const char* const NotALesson = "The file is not a Samplora Demo lesson.";
const char* const NewerVersion = "This lesson needs a newer version of Samplora Demo.";
const char* const NoPopulation = "\"population\" is missing: a data lesson holds the values it draws from.";
// Short lines keep a saved population readable and easy to edit.
constexpr size_t PopulationValuesPerLine = 10;

bool WholeBetween(double x, double low, double high) { return std::trunc(x) == x && x >= low && x <= high; }

// Compares x without rounding it first, so a value between two entries matches neither.
template <typename TList>
bool InList(const TList& list, double x) {
  return std::find(std::begin(list), std::end(list), x) != std::end(list);
}

// Reads one lesson object; the first problem stops it.
class TLessonReader {
 public:
  explicit TLessonReader(const QJsonObject& root) : root_(root) {}

  // The problem, or empty with `lesson` filled in.
  std::string Read(TLesson& lesson) {
    // The order matters: the header turns away foreign and newer files first, ReadShape words a
    // bad comparison with the sample size ReadSettings has stored, and it leaves a malformed
    // "view" for ReadView to report.
    if (!ReadHeader() || !ReadSettings(lesson.Settings) || !ReadRun(lesson) || !ReadShape(lesson.Settings) ||
        !ReadView(lesson.View))
      return problem_;
    // Comes last because the comparison and the sample size it is checked against must both have
    // been read.
    if (const std::optional<TSettingProblem> problem = ShapeProblem(lesson.Settings)) return problem->Message;
    return {};
  }

 private:
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  bool WrongType(const std::string& key, const char* what) {
    return Fail("\"" + ShownText(key) + "\" must be " + what + ".");
  }

  // The number at `key` of `object` (named `name` in a problem) into `value`;
  // false when the key is missing or the value is no number (then problem_ says so).
  bool Number(const QJsonObject& object, const char* key, const std::string& name, double& value) {
    const QJsonValue v = object.value(QLatin1String(key));
    // A missing key leaves value untouched and problem_ empty, while a wrong type, null included,
    // fills problem_. Callers that get false look at problem_ to tell the two apart.
    if (v.isUndefined()) return false;
    if (!v.isDouble()) return WrongType(name, "a number");
    value = v.toDouble();
    return true;
  }

  bool ReadHeader() {
    const QJsonValue format = root_.value(QLatin1String("format"));
    // toString gives an empty string for a missing or non-text value, so those are refused here as
    // well as a different name.
    if (format.toString() != QLatin1String(LessonFormat)) return Fail(NotALesson);
    // The preset stands when the key is missing, so a lesson without a version is read as the
    // current one.
    double version = LessonVersion;
    if (!Number(root_, "version", "version", version) && !problem_.empty()) return false;
    // Tested before the comparison with LessonVersion, so 2.5 is called malformed while 3 goes on
    // to the message about a newer version.
    if (!WholeBetween(version, 1, INT32_MAX)) return Fail("\"version\" must be a whole number from 1 on.");
    if (version > LessonVersion) return Fail(NewerVersion);
    return true;
  }

  // Collects into separate values, so absent keys keep what settings had and settings changes only
  // after the whole set has passed. The distribution is read first because parameter keys and
  // population are judged by values.Kind.
  bool ReadSettings(TRunSettings& settings) {
    TSettingValues values = ValuesOf(settings);
    const QJsonValue kind = root_.value(QLatin1String("distribution"));
    if (!kind.isUndefined()) {
      if (!kind.isString()) return WrongType("distribution", "text");
      const std::string name = kind.toString().toStdString();
      const std::optional<TDistType> found = DistKindNamed(name);
      if (!found) return Fail(UnknownKindText(name));
      values.Kind = *found;
    }
    const QJsonValue params = root_.value(QLatin1String("params"));
    if (!params.isUndefined()) {
      if (!params.isObject()) return WrongType("params", "an object");
      const QJsonObject object = params.toObject();
      for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        // ParamKeyProblem is empty exactly when SlotOfKey finds a slot, which is why the result
        // can be dereferenced below without a test.
        if (std::string problem = ParamKeyProblem(values.Kind, key); !problem.empty()) return Fail(problem);
        if (!it.value().isDouble()) return WrongType("params." + key, "a number");
        values.Params[*SlotOfKey(values.Kind, key)] = it.value().toDouble();
      }
    }
    if (!ReadPopulation(values)) return false;
    const struct {
      const char* key;
      double TSettingValues::*value;
    } fields[] = {{"observations", &TSettingValues::Observations},
                  {"bins", &TSettingValues::Bins},
                  {"meanBins", &TSettingValues::MeanBins}};
    for (const auto& field : fields) {
      // The result does not matter here: false may just mean a missing key, which keeps the value
      // from ValuesOf. Only problem_ shows a real failure.
      Number(root_, field.key, field.key, values.*field.value);
      if (!problem_.empty()) return false;
    }
    // The window's own check, so a lesson is refused in the window's words.
    const TSettingsCheck check = CheckSettingValues(values);
    if (!check.Ok()) return Fail(check.Problem.Message);
    settings.TakeChecked(check.Settings);
    return true;
  }

  // From Data's values into values.Population. Another kind's lesson may not
  // hold any: its run would not show them, and the teacher most likely meant
  // "data" as its distribution.
  bool ReadPopulation(TSettingValues& values) {
    const QJsonValue value = root_.value(QLatin1String("population"));
    // Without the key, other kinds succeed at once; only a kind that draws from a population
    // reaches Fail, which makes the expression false.
    if (value.isUndefined()) return !DrawsFromPopulation(values.Kind) || Fail(NoPopulation);
    if (!DrawsFromPopulation(values.Kind))
      return Fail(std::string("\"population\" is for the data distribution only; this lesson's is ") +
                  DistNames[values.Kind] + ".");
    if (!value.isArray()) return WrongType("population", "a list of numbers");
    const QJsonArray array = value.toArray();
    if (array.isEmpty()) return Fail("\"population\" must hold at least one number.");
    if (static_cast<size_t>(array.size()) > MaxPopulation) {
      const std::string most = IntToStr(static_cast<int64_t>(MaxPopulation));
      return Fail("\"population\" holds more than " + most + " values: a population may have at most " + most + ".");
    }
    std::vector<double> population;
    population.reserve(static_cast<size_t>(array.size()));
    // The number of values stored so far gives the position in the message, counted from 1: in [4,
    // "x"] one value is stored when "x" fails, so value 2 is named.
    for (const QJsonValue v : array) {
      // Qt already refuses numbers beyond the double range; TPopulation requires finite values.
      if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return Fail("\"population\" value " + IntToStr(static_cast<int64_t>(population.size() + 1)) +
                    " must be a number.");
      population.push_back(v.toDouble());
    }
    values.Population = std::make_shared<const TPopulation>(std::move(population));
    return true;
  }

  // Samples come before the iteration, whose upper end is the sample count: with "samples" 50,
  // iteration 51 is refused.
  bool ReadRun(TLesson& lesson) {
    double value = 0;
    if (Number(root_, "samples", "samples", value)) {
      if (!WholeBetween(value, 1, MaxSamples)) return Fail(SamplesRangeText);
      lesson.Settings.Samples = static_cast<int>(value);
    }
    if (!problem_.empty()) return false;
    // An explicit null is treated like a missing key and leaves the seed as it was; without this
    // test Number would refuse it as no number.
    if (!root_.value(QLatin1String("seed")).isNull() && Number(root_, "seed", "seed", value)) {
      if (!WholeBetween(value, 0, UINT32_MAX)) return Fail(SeedRangeText);
      lesson.Settings.Seed = static_cast<uint32_t>(value);
    }
    if (!problem_.empty()) return false;
    if (Number(root_, "iteration", "iteration", value)) {
      if (!WholeBetween(value, 1, lesson.Settings.Samples)) return Fail(IterationRangeText(lesson.Settings.Samples));
      lesson.Iteration = static_cast<int>(value);
    }
    if (!problem_.empty()) return false;
    if (Number(root_, "speed", "speed", value)) {
      if (!InList(LessonPlaySpeeds, value)) return Fail(SpeedRangeText());
      lesson.Speed = static_cast<int>(value);
    }
    return problem_.empty();
  }

  // The statistic at the top level; the View menu's choices of how it is
  // shown in "view".
  bool ReadShape(TRunSettings& settings) {
    TRunShape& shape = settings.Shape;
    const QJsonValue statistic = root_.value(QLatin1String("statistic"));
    if (!statistic.isUndefined()) {
      if (!statistic.isString()) return WrongType("statistic", "text");
      const std::string key = statistic.toString().toStdString();
      const std::optional<TStatistic> found = StatisticNamed(key);
      if (!found) return Fail(UnknownStatisticText(key));
      shape.Statistic = *found;
    }
    // "view" is read twice: the options that belong to the run's shape go into the settings here,
    // the others into TLessonView in ReadView. Neither pass complains about keys it does not know.
    const QJsonValue view = root_.value(QLatin1String("view"));
    if (!view.isObject()) return true;  // ReadView says what is wrong with it
    const QJsonObject object = view.toObject();
    const struct {
      const char* key;
      bool TRunShape::*option;
    } options[] = {{"sameAxis", &TRunShape::SameAxis}, {"wholeNumberBins", &TRunShape::WholeNumberBins}};
    for (const auto& option : options) {
      const QJsonValue v = object.value(QLatin1String(option.key));
      if (v.isUndefined()) continue;
      if (!v.isBool()) return WrongType(std::string("view.") + option.key, "true or false");
      shape.*option.option = v.toBool();
    }
    double compare = 0;
    if (Number(object, "compare", "view.compare", compare)) {
      // 0 is off; ShapeProblem checks it against the sample size.
      if (!WholeBetween(compare, 0, MaxObservations)) return Fail(CompareRangeText(settings.Observations));
      shape.Compare = static_cast<int>(compare);
    }
    return problem_.empty();
  }

  bool ReadView(TLessonView& view) {
    const QJsonValue value = root_.value(QLatin1String("view"));
    if (value.isUndefined()) return true;
    if (!value.isObject()) return WrongType("view", "an object");
    const QJsonObject object = value.toObject();
    const struct {
      const char* key;
      bool TLessonView::*option;
    } options[] = {{"statistics", &TLessonView::Statistics},
                   {"normalCurve", &TLessonView::TheoryCurve},
                   {"populationCurve", &TLessonView::PopulationCurve}};
    for (const auto& option : options) {
      const QJsonValue v = object.value(QLatin1String(option.key));
      if (v.isUndefined()) continue;
      if (!v.isBool()) return WrongType(std::string("view.") + option.key, "true or false");
      view.*option.option = v.toBool();
    }
    double zoom = 0;
    if (Number(object, "zoom", "view.zoom", zoom)) {
      if (!InList(LessonZoomSteps, zoom)) return Fail(ZoomRangeText());
      view.ZoomPercent = static_cast<int>(zoom);
    }
    return problem_.empty();
  }

  // A reference, so the QJsonObject must outlive the reader; in ReadLesson the local root does.
  const QJsonObject& root_;
  std::string problem_;
};

std::string Bool(bool value) { return value ? "true" : "false"; }

// Appends the population as the lesson's "population" list.
void AppendPopulation(std::string& text, const TPopulation& population) {
  const std::vector<double>& values = population.Values();
  text.reserve(text.size() + values.size() * 20 + 64);
  text += "  \"population\": [";
  for (size_t i = 0; i < values.size(); ++i) {
    // The joint goes before each value, so no comma trails the last one. With ten values a line, i
    // = 0 opens the first line, i = 1 to 9 get ", ", and i = 10 starts the second line.
    text += i == 0 ? "\n    " : i % PopulationValuesPerLine == 0 ? ",\n    " : ", ";
    text += FloatToStrShortest(values[i], '.');
  }
  text += "\n  ],\n";
}

}  // namespace

// Only the path goes through ShownText; the problem is inserted as it comes, so text taken from a
// file has to be made showable where the problem is composed.
std::string OpenErrorText(const std::string& path, const std::string& problem) {
  return "Could not open \"" + ShownText(path) + "\": " + problem;
}

TLessonRead ReadLesson(std::string_view bytes, const std::string& fileName) {
  TLessonRead read;
  const auto fail = [&](const std::string& problem) {
    // The reader writes straight into read.Lesson, so samples or a seed may already be in it when
    // a later key fails.
    read.Lesson = TLesson();
    read.Problem = OpenErrorText(fileName, problem);
    return read;
  };
  if (bytes.size() > MaxLessonBytes) return fail(NotALesson);
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError)
    return fail("The file is not valid JSON (" + error.errorString().toStdString() + " at byte " +
                IntToStr(error.offset) + ").");
  if (!document.isObject()) return fail(NotALesson);
  const QJsonObject root = document.object();
  if (const std::string problem = TLessonReader(root).Read(read.Lesson); !problem.empty()) return fail(problem);
  return read;
}

TLessonRead ReadLessonFile(const std::string& path) {
  const auto refused = [&path](const std::string& reason) {
    TLessonRead read;
    read.Problem = OpenErrorText(path, reason);
    return read;
  };
  QFile file;
#ifdef _WIN32
  file.setFileName(QString::fromStdString(path));
  // Qt's own words for a folder differ from the system's, used everywhere else.
  if (QFileInfo(file).isDir()) return refused(std::strerror(EISDIR));
  if (!file.open(QIODevice::ReadOnly)) return refused(file.errorString().toStdString());
#else
  // The name's bytes as given: a name that is not valid UTF-8 has no QString
  // that opens it.
  std::error_code noFolder;
  // On some systems fopen opens a folder and only reading it fails, so folders are caught first.
  // The error_code form does not throw; if the lookup fails it gives false, and fopen then
  // supplies the reason.
  if (std::filesystem::is_directory(std::filesystem::path(path), noFolder)) return refused(std::strerror(EISDIR));
  std::FILE* handle = std::fopen(path.c_str(), "rb");
  // errno has to be read before another call can change it.
  if (!handle) return refused(std::strerror(errno));
  if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    return refused(file.errorString().toStdString());
#endif
  // One byte more than a lesson may have, so a longer file is seen as such.
  const QByteArray bytes = file.read(MaxLessonBytes + 1);
  // Asked before parsing, so a read that broke off gives its own reason and not a JSON complaint
  // about the cut text.
  if (file.error() != QFileDevice::NoError) return refused(file.errorString().toStdString());
  return ReadLesson(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), path);
}

std::string WriteLesson(const TLesson& lesson) {
  const TRunSettings& s = lesson.Settings;
  const TProbDist dist = s.Dist();
  std::string text = "{\n";
  text += "  \"format\": \"" + std::string(LessonFormat) + "\",\n";
  // A lesson that shows more than the mean needs a program that can.
  const bool shaped = !(s.Shape == TRunShape{});
  text += "  \"version\": " + IntToStr(shaped ? LessonVersion : FirstLessonVersion) + ",\n";
  text += "  \"distribution\": \"" + std::string(DistNames[s.Kind]) + "\",\n";
  text += "  \"params\": {";
  // Becomes a comma and line break after the first parameter, so no comma trails the last one,
  // which JSON forbids.
  const char* joint = "\n";
  for (int slot : ParamSlots)
    if (UsesSlot(dist.ParamSet, slot)) {
      text += joint;
      text += "    \"" + ParamKey(slot) + "\": " + FloatToStrShortest(s.Params[slot], '.');
      joint = ",\n";
    }
  // With no parameters the brace closes on the same line, giving "params": {}.
  text += dist.ParamSet ? "\n  },\n" : "},\n";
  // ReadPopulation refuses this list under any other kind, so a population the settings still
  // carry there is left out.
  if (DrawsFromPopulation(s.Kind) && s.Population) AppendPopulation(text, *s.Population);
  text += "  \"observations\": " + IntToStr(s.Observations) + ",\n";
  text += "  \"samples\": " + IntToStr(s.Samples) + ",\n";
  text += "  \"bins\": " + IntToStr(s.Bins) + ",\n";
  text += "  \"meanBins\": " + IntToStr(s.MeanBins) + ",\n";
  // Tests whether a seed is set, not its value, so a seed of 0 is written too.
  if (s.Seed) text += "  \"seed\": " + IntToStr(*s.Seed) + ",\n";
  if (lesson.Iteration) text += "  \"iteration\": " + IntToStr(*lesson.Iteration) + ",\n";
  text += "  \"speed\": " + IntToStr(lesson.Speed) + ",\n";
  if (s.Shape.Statistic != TStatistic::Mean)
    text += "  \"statistic\": \"" + std::string(StatisticKeys[StatisticIndex(s.Shape.Statistic)]) + "\",\n";
  text += "  \"view\": {\n";
  text += "    \"statistics\": " + Bool(lesson.View.Statistics) + ",\n";
  text += "    \"normalCurve\": " + Bool(lesson.View.TheoryCurve) + ",\n";
  text += "    \"populationCurve\": " + Bool(lesson.View.PopulationCurve) + ",\n";
  if (s.Shape.SameAxis) text += "    \"sameAxis\": true,\n";
  if (s.Shape.WholeNumberBins) text += "    \"wholeNumberBins\": true,\n";
  if (s.Shape.Compare > 0) text += "    \"compare\": " + IntToStr(s.Shape.Compare) + ",\n";
  // Written unconditionally and last, so each optional line before it can end in a comma.
  text += "    \"zoom\": " + IntToStr(lesson.View.ZoomPercent) + "\n";
  text += "  }\n}\n";
  return text;
}

// The whole text is built before the write begins. An empty reason means success and gives an
// empty result.
std::string SaveLessonFile(const std::string& path, const TLesson& lesson) {
  const std::string reason = WriteFileAtomically(path, WriteLesson(lesson));
  return reason.empty() ? std::string() : SaveErrorText(path, reason);
}
