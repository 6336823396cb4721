#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file written all or nothing: the bytes go to a temporary file beside the
// target, which takes the target's name only once every write, the flush to
// the disk and the close have succeeded. After a failure, or without Commit,
// neither the temporary file nor a new target is left; a target that existed
// before keeps its old contents. Paths are UTF-8.
class TAtomicFile {
 public:
  explicit TAtomicFile(std::string path);
  // Discards the file unless it was committed.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Creates the temporary file. False, with Error() set, when it cannot.
  bool Open();
  // Appends `bytes`; false, with Error() set, when any write fails (then every
  // later call fails too). Requires Open() to have succeeded.
  bool Write(std::string_view bytes);
  // Flushes, closes and renames onto the target; false, with Error() set, on
  // any failure, and then nothing is left behind.
  bool Commit();
  // Drops what was written; the target is untouched.
  void Discard();

  // The system's reason for the first failure ("No space left on device"),
  // empty while nothing failed.
  const std::string& Error() const { return error_; }

  // Replaces the hook that performs each write of the temporary file; it
  // returns the bytes written or -1 with errno set, like write(2). Tests use
  // it to make writes fail; null restores the system's write.
  using TWriteHook = long (*)(int fd, const char* data, size_t size);
  static void SetWriteHook(TWriteHook hook);

 private:
  bool Fail(int error);

  std::string path_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  std::string error_;
};

// Writes `bytes` to `path` all or nothing; returns the system's reason of a
// failure, or an empty string on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// The message of a save of `path` that failed for `reason` (the system's
// reason, as Error() gives it): Could not save "PATH": REASON.
std::string SaveErrorText(const std::string& path, const std::string& reason);
