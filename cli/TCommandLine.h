#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lesson/TLesson.h"

// What the program was asked to do by its arguments.
enum class TCommandAction : uint8_t {
  Window,   // open the window, with Lesson applied when StartRun
  Export,   // write the outputs asked for, without a window
  Help,     // print UsageText
  Version,  // print the program's name and version
  Fail,     // print Problem on standard error and end with BadInputStatus
};

// The exit status of a refused command line or a failed export.
inline constexpr int BadInputStatus = 2;

// The picture an export draws unless --size and --scale say otherwise, and
// their limits: each side of the picture in device pixels at most
// MaxPictureSide, the ratio from 1 to MaxPictureScale in steps of
// PictureScaleStep (Qt keeps a scale factor to 1/65536 only, so 1.1 would
// come out as 1.09999; quarters are exact, and cover the screens' ratios).
inline constexpr int DefaultPictureWidth = 800;
inline constexpr int DefaultPictureHeight = 500;
inline constexpr int MaxPictureSide = 16384;
// The smallest picture that shows every line of its statistics, theory's
// column too, for every kind and statistic at the start values (Cauchy's mean,
// with its note, is the widest); PictureSizeTest holds it to that.
inline constexpr int MinPictureWidth = 640;
inline constexpr int MinPictureHeight = 390;
inline constexpr double MaxPictureScale = 4;
inline constexpr double PictureScaleStep = 0.25;

// The command line, read: the settings to use and what to do with them.
struct TCommandLine {
  TCommandAction Action = TCommandAction::Window;
  // The start values, the lesson file's over them, the options over both;
  // every value passed the window's checks.
  TLesson Lesson;
  std::string LessonPath;  // the LESSON argument; empty without one
  // A link's column without a population (a header's name or a number from
  // 1): the one the window reads of the tables it opens later; empty
  // otherwise, also for --column with --population.
  std::string PopulationColumn;
  // Where the population came from, for the window's note and the export's
  // report: the file's name (heights.csv) and, for a table, the column read
  // (column 2 ("weight")); empty without --population, and without a table.
  std::string PopulationSource;
  std::string PopulationColumnRead;
  // A lesson or a run option was given: the window starts the run at once and
  // shows Lesson.ShownIteration().
  bool StartRun = false;
  // Outputs; empty: not asked for, "-": standard output.
  std::string DataPath;
  std::string PicturePath;
  std::string SummaryPath;
  std::string SavePath;
  int PictureWidth = DefaultPictureWidth;  // logical pixels
  int PictureHeight = DefaultPictureHeight;
  double PictureScale = 1;  // device pixels per logical pixel
  // Fail: the one line for standard error, without its line end, in the form
  // "--OPTION: <problem>" ("--param KEY: <problem>" for a parameter), or
  // "Could not open "LESSON": <problem>" for the lesson file.
  std::string Problem;
};

// Reads the arguments after the program's name (UTF-8). Options take their
// value as the next argument or after '='; "--" ends the options. The first
// problem, in the order of the arguments and then of the checks, gives Fail
// (an option that takes one value may be given once, --param once per key;
// an empty argument is refused);
// --help and --version answer at once when reached. Numbers in options are
// read with '.' as the decimal separator whatever the locale. Reads the lesson
// file, and the --population file as the window reads a population (the
// locale's decimal separator or '.'), from its --column when it is a table;
// a population means From Data unless --distribution names another kind,
// which is refused.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Reads the query of a page's address, without its '?' (as in
// "distribution=exponential&param=lambda=1&whole-number-bins"), as the
// options it names, under the command line's names and rules: each
// KEY=VALUE is --KEY=VALUE, a KEY alone is --KEY, with %XX and '+' decoded.
// The options that name a file (--population, the exports, --save-lesson) are
// refused: a link can neither read nor write one. --column stands alone
// there: the column of the table the page's Open Population reads.
TCommandLine ParseAddressQuery(const std::string& query);

// What --help prints.
extern const char* const UsageText;
