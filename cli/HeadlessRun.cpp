#include "cli/HeadlessRun.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

#include "app/SamploraVersion.h"
#include "cli/TCommandLine.h"
#include "lesson/LessonFile.h"
#include "picture/RunPicturePng.h"
#include "picture/TRunSummary.h"
#include "picture/TRunPicture.h"
#include "platform/AtomicFile.h"
#include "platform/Random.h"
#include "platform/ShownText.h"
#include "platform/TextConv.h"
#include "sim/TRunExport.h"
#include "sim/TSession.h"

namespace {

// Qt's own warnings (a missing runtime folder, fonts) mean nothing to the
// user of an export; only its critical messages are passed on.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Writes a stream into an all-or-nothing file, so a large data text never
// has to be held in memory.
class TAtomicFileBuf : public std::streambuf {
 public:
  explicit TAtomicFileBuf(TAtomicFile& file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int overflow(int c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const bool written = file_.Write(std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
    setp(buffer_, buffer_ + sizeof buffer_);
    return written;
  }

  TAtomicFile& file_;
  char buffer_[1 << 16];
};

// One file the command line asked for.
struct TOutput {
  std::string Option;
  std::string Path;                   // "-": standard output
  std::unique_ptr<TAtomicFile> File;  // null for standard output
  std::string Bytes;                  // the picture or the lesson; the data text is streamed
  bool Data = false;
};

// What the window's view draws for `view`: its options and the first zoom step
// that reaches the lesson's zoom (the largest where none does).
TPictureOptions PictureOptions(const TLessonView& view) {
  TPictureOptions options;
  options.Statistics = view.Statistics;
  options.TheoryCurve = view.TheoryCurve;
  options.PopulationCurve = view.PopulationCurve;
  size_t step = 0;
  while (LessonZoomSteps[step] < view.ZoomPercent && step + 1 < std::size(LessonZoomSteps)) ++step;
  options.Scale = LessonZoomSteps[step] / 100.0;
  return options;
}

// Whether `a` and `b` name one file to be saved: the same file, also through
// "./" or a link, or the same name yet to be made. A FIFO or a device may
// take several outputs in turn.
bool SameFile(const std::string& a, const std::string& b) {
  const auto path = [](const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path(a), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  if (std::filesystem::equivalent(path(a), path(b), error)) return true;
  const std::filesystem::path first = std::filesystem::weakly_canonical(path(a), error);
  if (error) return false;
  const std::filesystem::path second = std::filesystem::weakly_canonical(path(b), error);
  return !error && first == second;
}

}  // namespace

void PrepareHeadless(const TCommandLine& line) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The picture's ratio comes from --scale alone, not from the user's screens.
  for (const char* name : {"QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
                           "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
    qunsetenv(name);
  qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(FloatToStrShortest(line.PictureScale, '.')));
  qInstallMessageHandler(QuietMessages);
}

int RunCommandLine(const TCommandLine& line, std::ostream& out, std::ostream& err) {
  const auto fail = [&err](const std::string& message) {
    err << ShownText(message) << '\n' << std::flush;
    return BadInputStatus;
  };
  switch (line.Action) {
    case TCommandAction::Help:
      out << UsageText << std::flush;
      return 0;
    case TCommandAction::Version:
      out << "Samplora Demo " << SamploraVersion << '\n' << std::flush;
      return 0;
    case TCommandAction::Fail:
      return fail(line.Problem);
    case TCommandAction::Window:
    case TCommandAction::Export:
      break;
  }

  // Every file is opened first: one that cannot be written stops the export
  // before any work is done and before any other file is written.
  std::vector<TOutput> outputs;
  const auto ask = [&](const char* option, const std::string& path, bool data) {
    if (!path.empty()) outputs.push_back({option, path, nullptr, {}, data});
  };
  ask("--export-data", line.DataPath, true);
  ask("--export-picture", line.PicturePath, false);
  ask("--export-summary", line.SummaryPath, false);
  ask("--save-lesson", line.SavePath, false);
  const auto saveFailed = [&](const TOutput& output, const std::string& reason) {
    return fail(output.Option + ": " + SaveErrorText(output.Path, reason));
  };
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (outputs[i].Path != "-" && outputs[j].Path != "-" && SameFile(outputs[i].Path, outputs[j].Path))
        return fail(outputs[j].Option + ": \"" + outputs[j].Path + "\" is the file of " + outputs[i].Option +
                    " already (\"" + outputs[i].Path + "\").");
  for (TOutput& output : outputs) {
    if (output.Path == "-") continue;
    if (QFileInfo(QString::fromStdString(output.Path)).isDir()) return saveFailed(output, std::strerror(EISDIR));
    output.File = std::make_unique<TAtomicFile>(output.Path);
    if (!output.File->Open()) return saveFailed(output, output.File->Error());
  }

  // The run, as Reset and the slider make it in the window; without a seed
  // the stream starts from the clock, as at the window's start.
  const TLesson& lesson = line.Lesson;
  TRunSettings settings = lesson.Settings;
  TSession session(0);
  if (!line.DataPath.empty() || !line.PicturePath.empty() || !line.SummaryPath.empty()) {
    if (!settings.Seed) {
      Randomize();
      settings.Seed = RandSeed;
    }
    try {
      session.Reset(settings);
    } catch (...) {
      return fail(ResetErrorText);
    }
    try {
      session.GoTo(lesson.ShownIteration());
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    if (const TSessionReport report = session.Finish(); !report.Error.empty()) return fail(report.Error);
  }

  const char separator = DecimalSeparator();
  const auto writeData = [&](std::ostream& stream) {
    WriteRunData(stream, session.Run(), DistListTexts[settings.Kind], separator, session.Run().CurrentIter());
    stream.flush();
    return static_cast<bool>(stream);
  };
  for (TOutput& output : outputs) {
    if (output.Option == "--export-picture") {
      if (const std::string error = RunPicturePng(session.Run(), PictureOptions(lesson.View), line.PictureWidth,
                                                  line.PictureHeight, line.PictureScale, output.Bytes);
          !error.empty())
        return fail(output.Option + ": " + error);
    } else if (output.Option == "--export-summary") {
      output.Bytes = TRunSummary(session.Run()).Text(separator);
    } else if (output.Option == "--save-lesson") {
      // With the seed the run used, so the lesson makes the data written beside it.
      TLesson saved = lesson;
      saved.Settings.Seed = settings.Seed;
      output.Bytes = WriteLesson(saved);
    }
  }
  for (TOutput& output : outputs) {
    if (!output.File) continue;
    bool written = false;
    if (output.Data) {
      TAtomicFileBuf buffer(*output.File);
      std::ostream stream(&buffer);
      written = writeData(stream);
    } else {
      written = output.File->Write(output.Bytes);
    }
    if (!written) return saveFailed(output, output.File->Error());
  }
  for (TOutput& output : outputs)
    if (output.File && !output.File->Commit()) return saveFailed(output, output.File->Error());

  for (TOutput& output : outputs) {
    if (output.File) continue;
    const bool written = output.Data ? writeData(out)
                                     : static_cast<bool>(out.write(output.Bytes.data(),
                                                                   static_cast<std::streamsize>(output.Bytes.size()))
                                                             .flush());
    if (!written) return fail(output.Option + ": could not write to standard output.");
  }
  // Which column of a table went into the run is said, as the window's note says it.
  if (!line.PopulationColumnRead.empty())
    err << ShownText("Population: " + line.PopulationSource + ", " + line.PopulationColumnRead) << '\n' << std::flush;
  return 0;
}
