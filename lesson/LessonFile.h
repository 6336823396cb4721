#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lesson/TLesson.h"
#include "sim/PopulationText.h"

// A lesson file (.samplora): one JSON object in UTF-8,
//   format        "samplora-lesson"
//   version       1; a file of a later version is refused
//   distribution  a DistNames entry, any case
//   params        {key: number} with the kind's keys (ParamKey) only
//   population    [numbers]: the values From Data ("data") draws from, 1 to
//                 MaxPopulation of them; required for that kind, refused for
//                 any other, so a lesson carries its own data
//   observations, samples, bins, meanBins, seed, iteration, speed   numbers
//   view          {statistics, normalCurve, populationCurve: booleans, zoom: number};
//                 normalCurve is the theory curve, under the name older
//                 programs read (they ignore a key they do not know)
// Keys may come in any order; unknown keys are ignored, missing keys take
// their start values (see TLesson). Numbers are written as the shortest text
// that reads back to the same double, so a lesson reads the same in every
// locale. Qt's reader reads -0 as 0: a parameter or population value of -0
// comes back as 0.

inline constexpr char LessonFormat[] = "samplora-lesson";
inline constexpr int LessonVersion = 2;
// The version written for a lesson that only uses what the first one knew
// (the mean, no comparison, regular bins), so older programs still open it.
inline constexpr int FirstLessonVersion = 1;
inline constexpr char LessonExtension[] = ".samplora";
inline constexpr char LessonMimeType[] = "application/x-samplora-lesson";
// A longer file is no lesson; nothing is read beyond this. It has room for a
// full population (a shortest double is at most 24 characters, with its comma
// and blank 26) and 1 MiB for the rest.
inline constexpr size_t MaxLessonBytes = MaxPopulation * 32 + (size_t{1} << 20);

// A lesson as read: the lesson, or the first problem in the window's words.
struct TLessonRead {
  bool Ok() const { return Problem.empty(); }

  TLesson Lesson;       // the start values unless Ok()
  std::string Problem;  // "Could not open "FILE": <problem>"; empty when Ok()
};

// Reads the lesson in `bytes`; `fileName` only names it in a problem. Every
// value must be one the window accepts: the settings pass CheckSettingValues,
// samples, seed, iteration, speed and zoom lie in their ranges.
TLessonRead ReadLesson(std::string_view bytes, const std::string& fileName);

// Reads the file at `path` (UTF-8) as a lesson; a file that cannot be read
// gives the system's reason.
TLessonRead ReadLessonFile(const std::string& path);

// The lesson as file bytes: the keys above in that order, the parameters of
// the kind only, the population for From Data only (ten values a line), seed
// and iteration only when set; it ends with a line end. Requires settings that
// passed CheckSettingValues (From Data with its population).
std::string WriteLesson(const TLesson& lesson);

// Writes the lesson to `path` all or nothing; returns SaveErrorText
// ("Could not save "FILE": <reason>") of a failure, or empty.
std::string SaveLessonFile(const std::string& path, const TLesson& lesson);

// The message for a lesson at `path` that cannot be opened because of `problem`.
std::string OpenErrorText(const std::string& path, const std::string& problem);
