#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file written all or nothing: the bytes go to a temporary file beside the
// target, which takes the target's name only once every write, the flush to
// the disk and the close have succeeded. After a failure, or without Commit,
// neither the temporary file nor a new target is left; a target that existed
// before keeps its old contents, its permissions and, where the system allows,
// its owner. Paths are UTF-8.
//
// What cannot or must not be replaced is written otherwise (on POSIX systems):
// - a symbolic link is followed, and its target is the file saved;
// - a FIFO, a device, a socket, /dev/stdout and the like are written to as
//   they are: there is nothing to make atomic;
// - a file the user may not write is refused with the system's reason, even
//   where the folder would let it be replaced;
// - a file with other names (hard links), and a file in a folder that refuses
//   a new file, is written in place, keeping its links: a failure after the
//   first byte says that the write was not all or nothing.
// An interrupted run (SIGINT, SIGTERM, SIGHUP) leaves no temporary file; on
// Linux the temporary has no name until the commit, so not even SIGKILL does.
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

  // Whether Linux's unnamed temporary files may be used (the default); tests
  // turn it off to reach the named temporary that other systems use.
  static void AllowUnnamedTemporaries(bool allowed);

 private:
  // How the bytes reach the target.
  enum class TMode { Replace, InPlace, Direct };

  bool Fail(int error, const char* why = nullptr);
  bool OpenTemporary();
  void ForgetTemporary();

  std::string path_;
  std::string target_;  // path_ with its links followed
  std::string temp_;    // the named temporary, empty while it has no name
  int slot_ = -1;       // the temporary's entry for the signal handler
  int fd_ = -1;
  TMode mode_ = TMode::Replace;
  unsigned long long written_ = 0;
  bool failed_ = false;
  std::string error_;
};

// Writes `bytes` to `path` all or nothing; returns the system's reason of a
// failure, or an empty string on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// The message of a save of `path` that failed for `reason` (the system's
// reason, as Error() gives it): Could not save "PATH": REASON.
std::string SaveErrorText(const std::string& path, const std::string& reason);
