#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/ShownText.h"

namespace {

std::atomic<TAtomicFile::TWriteHook> writeHook = nullptr;
std::atomic<unsigned> tempCounter = 0;

std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

long SystemWrite(int fd, const char* data, size_t size) {
#ifdef _WIN32
  return _write(fd, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

int OpenExclusive(const std::string& path) {
#ifdef _WIN32
  return _wopen(FromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

int SyncAndClose(int fd) {
#ifdef _WIN32
  if (_commit(fd) != 0) {
    const int error = errno;
    _close(fd);
    return error;
  }
  return _close(fd) == 0 ? 0 : errno;
#else
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return ::close(fd) == 0 ? 0 : errno;
#endif
}

void CloseQuietly(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(FromUtf8(path), ignored);
}

// Renames `from` onto `to`, replacing it; 0 or the errno-style reason.
int ReplaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExW(FromUtf8(from).c_str(), FromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
#else
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
}

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

}  // namespace

TAtomicFile::TAtomicFile(std::string path) : path_(std::move(path)) {}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::SetWriteHook(TWriteHook hook) { writeHook = hook; }

bool TAtomicFile::Fail(int error) {
  if (!failed_) error_ = std::strerror(error);
  failed_ = true;
  Discard();
  return false;
}

bool TAtomicFile::Open() {
  // A hidden name beside the target, so the rename stays on one file system.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path target = FromUtf8(path_);
    const std::u8string name = u8"." + target.filename().u8string() + u8"." +
                               std::filesystem::path(std::to_string(ProcessId()) + "-" +
                                                     std::to_string(tempCounter.fetch_add(1)))
                                   .u8string() +
                               u8".tmp";
    const std::u8string temp = (target.parent_path() / name).u8string();
    temp_.assign(temp.begin(), temp.end());
    fd_ = OpenExclusive(temp_);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) {
      temp_.clear();
      return Fail(errno);
    }
  }
  temp_.clear();
  return Fail(EEXIST);
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (failed_ || fd_ < 0) return false;
  const TWriteHook hook = writeHook.load();
  while (!bytes.empty()) {
    const long written = hook ? hook(fd_, bytes.data(), bytes.size()) : SystemWrite(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    if (written == 0) return Fail(ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool TAtomicFile::Commit() {
  if (failed_ || fd_ < 0) return false;
  const int fd = fd_;
  fd_ = -1;
  if (const int error = SyncAndClose(fd)) return Fail(error);
  if (const int error = ReplaceFile(temp_, path_)) return Fail(error);
  temp_.clear();
  return true;
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) {
    CloseQuietly(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    RemoveQuietly(temp_);
    temp_.clear();
  }
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  TAtomicFile file(path);
  if (file.Open() && file.Write(bytes) && file.Commit()) return {};
  return file.Error();
}

std::string SaveErrorText(const std::string& path, const std::string& reason) {
  return "Could not save \"" + ShownText(path) + "\": " + reason;
}
