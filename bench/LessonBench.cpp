#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lesson/LessonFile.h"
#include "prob/TPopulation.h"

// A From Data lesson with the largest population, 10^6 values of 16 to 17
// significant digits (about 20 MB of text): BM_SaveLesson writes it to a file
// all or nothing, as File > Save Lesson does; BM_ReadLesson reads that file
// back, as File > Open Lesson does.
namespace {

TLesson LargeLesson() {
  std::vector<double> values(MaxPopulation);
  for (size_t i = 0; i < values.size(); ++i) values[i] = 170 + 10 * std::sin(double(i));
  TLesson lesson;
  lesson.Settings.Kind = dtData;
  lesson.Settings.Population = std::make_shared<const TPopulation>(std::move(values));
  return lesson;
}

std::string LessonPath() {
  return (std::filesystem::temp_directory_path() / "samplora-bench-lesson.samplora").string();
}

void BM_SaveLesson(benchmark::State& state) {
  const TLesson lesson = LargeLesson();
  const std::string path = LessonPath();
  for (auto _ : state)
    if (const std::string error = SaveLessonFile(path, lesson); !error.empty()) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLesson)->Unit(benchmark::kMillisecond);

void BM_ReadLesson(benchmark::State& state) {
  const std::string path = LessonPath();
  if (const std::string error = SaveLessonFile(path, LargeLesson()); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const TLessonRead read = ReadLessonFile(path);
    if (!read.Ok()) state.SkipWithError(read.Problem.c_str());
    benchmark::DoNotOptimize(read.Lesson.Settings.Population.get());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLesson)->Unit(benchmark::kMillisecond);

}  // namespace
