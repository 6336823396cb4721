// Fuzz target: the lesson reader on arbitrary file bytes. What it accepts the
// window must be able to show: the settings pass the one check of settings
// unchanged, the shape fits them, the sample shown lies in the samples, the
// lesson written back reads back as the same lesson, and a run of it resets
// and steps. What it refuses it refuses with words and the start values.
//
// Input: the bytes of a lesson file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lesson/LessonFile.h"
#include "lesson/TLesson.h"
#include "sim/TRunLimits.h"
#include "sim/TSession.h"
#include "sim/TSettings.h"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view bytes) {
  std::fprintf(stderr, "LESSON INVARIANT BROKEN: %s\n  lesson: %.*s\n", what.c_str(), int(bytes.size() > 400 ? 400 : bytes.size()),
               bytes.data());
  std::abort();
}

// The samples a checked run draws here at most: enough to step, few enough
// for hundreds of inputs a second.
constexpr int MaxRunSamples = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TLessonRead read = ReadLesson(bytes, "fuzz.samplora");
  // Set by SAMPLORA_FUZZ_TRACE: says what each input read as.
  static const bool trace = std::getenv("SAMPLORA_FUZZ_TRACE") != nullptr;
  if (trace) std::fprintf(stderr, "%s\n", read.Ok() ? WriteLesson(read.Lesson).c_str() : read.Problem.c_str());
  if (!read.Ok()) {
    if (WriteLesson(read.Lesson) != WriteLesson(TLesson())) Fail("a refused lesson did not leave the start values", bytes);
    if (read.Problem.rfind(OpenErrorText("fuzz.samplora", ""), 0) != 0)
      Fail("the refusal does not say which file: " + read.Problem, bytes);
    return 0;
  }

  const TLesson& lesson = read.Lesson;
  const TSettingsCheck check = CheckSettingValues(ValuesOf(lesson.Settings));
  if (!check.Ok()) Fail("the settings read do not pass the check: " + check.Problem.Message, bytes);
  if (const auto problem = ShapeProblem(lesson.Settings)) Fail("the shape does not fit: " + problem->Message, bytes);
  const int samples = lesson.Settings.Samples;
  if (samples < 1 || samples > MaxSamples) Fail("samples out of range", bytes);
  if (lesson.ShownIteration() < 1 || lesson.ShownIteration() > samples) Fail("the sample shown is out of range", bytes);

  // Written back and read again, the lesson is the same: the same bytes.
  const std::string written = WriteLesson(lesson);
  const TLessonRead again = ReadLesson(written, "again.samplora");
  if (!again.Ok()) Fail("the lesson written back is refused: " + again.Problem, bytes);
  if (WriteLesson(again.Lesson) != written) Fail("the lesson written back reads as another:\n" + written, bytes);

  // A short run of it: settings that pass always Reset, and every row draws.
  TRunSettings settings = lesson.Settings;
  settings.Samples = samples < MaxRunSamples ? samples : MaxRunSamples;
  TSession session(lesson.Settings.Seed.value_or(0));
  try {
    session.Reset(settings);
    if (!session.Ready()) Fail("no run after a Reset", bytes);
    const TSession::TStep step = session.GoTo(settings.Samples);
    if (step != (settings.Samples > 1 ? TSession::TStep::Shown : TSession::TStep::Unchanged) ||
        session.Run().CurrentIter() != settings.Samples)
      Fail("the run of the lesson does not step to its last sample", bytes);
  } catch (const std::exception& e) {
    Fail(std::string("the run of the lesson fails: ") + e.what(), bytes);
  }
  return 0;
}
