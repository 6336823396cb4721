/*
 * Finds out a path's file type from its status, without opening it, and words a refusal for types
 * such as pipes and devices. An empty result lets the caller go on to the reader.
 */
#include "ui/RegularFile.h"

#include <filesystem>
#include <system_error>

#include "lesson/LessonFile.h"

namespace {

// What `type` is, in words; empty for what the readers refuse themselves.
std::string NotRegularProblem(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  const auto but = [](const char* what) { return std::string("it is not a regular file but ") + what + "."; };
  switch (type) {
    case file_type::regular:
    case file_type::directory:
    case file_type::not_found:
    case file_type::none:
    case file_type::symlink:  // not from status, which follows links
      return {};
    case file_type::fifo:
      return but("a named pipe");
    case file_type::character:
      return but("a character device");
    case file_type::block:
      return but("a block device");
    case file_type::socket:
      return but("a socket");
    default:
      return "it is not a regular file.";
  }
}

}  // namespace

std::string NotRegularFileText(const std::string& path) {
  std::error_code error;
  // The u8string marks the bytes as UTF-8 whatever the platform's own encoding, and `error` takes
  // a failed look instead of an exception.
  const std::filesystem::file_status status =
      std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
  // A missing path comes out empty here or through not_found above.
  if (error) return {};
  const std::string problem = NotRegularProblem(status.type());
  return problem.empty() ? problem : OpenErrorText(path, problem);
}
