#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "platform/ShownText.h"

namespace {

std::atomic<TAtomicFile::TWriteHook> writeHook = nullptr;
std::atomic<unsigned> tempCounter = 0;
std::atomic<bool> unnamedAllowed = true;

std::filesystem::path FromUtf8(const std::string& path) {
  // The char8_t string makes the path constructor read the bytes as UTF-8 instead of the
  // platform's narrow encoding.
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

int Sync(int fd) {
#ifdef _WIN32
  return _commit(fd) == 0 ? 0 : errno;
#else
  return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

int Close(int fd) {
#ifdef _WIN32
  return _close(fd) == 0 ? 0 : errno;
#else
  return ::close(fd) == 0 ? 0 : errno;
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

// The folder of `path` ("." for a bare name), with a separator after it.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const size_t slash = path.find_last_of("/\\");
#else
  const size_t slash = path.rfind('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A temporary's name that fits whatever the target's name is: a long target
// name must not make the temporary's name too long for the file system.
std::string TemporaryName(const std::string& folder) {
  return folder + ".samplora-" + std::to_string(ProcessId()) + "-" + std::to_string(tempCounter.fetch_add(1)) + ".tmp";
}

#ifndef _WIN32
// The named temporaries of this process, for the signal handler: it may only
// read plain memory, so each slot holds a copy of its path.
struct TTempSlot {
  std::atomic<bool> Claimed = false;
  std::atomic<bool> Ready = false;
  char Path[4096] = {};
};
TTempSlot tempSlots[32];
std::atomic<bool> handlersInstalled = false;

extern "C" void RemoveTemporariesAndDie(int signal) {
  for (TTempSlot& slot : tempSlots)
    if (slot.Ready.load()) ::unlink(slot.Path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Interrupting a save must not leave its temporary behind; a handler the
// program set itself is left alone.
void InstallHandlers() {
  if (handlersInstalled.exchange(true)) return;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = RemoveTemporariesAndDie;
    sigemptyset(&handler.sa_mask);
    ::sigaction(signal, &handler, nullptr);
  }
}

// A slot for `path`, or -1 when none is free (the save still works, only an
// interruption may then leave the temporary).
int RegisterTemporary(const std::string& path) {
  InstallHandlers();
  if (path.size() >= sizeof tempSlots[0].Path) return -1;
  for (int i = 0; i < static_cast<int>(std::size(tempSlots)); ++i) {
    bool expected = false;
    if (!tempSlots[i].Claimed.compare_exchange_strong(expected, true)) continue;
    std::memcpy(tempSlots[i].Path, path.c_str(), path.size() + 1);
    tempSlots[i].Ready = true;
    return i;
  }
  return -1;
}

void ReleaseTemporary(int slot) {
  if (slot < 0) return;
  tempSlots[slot].Ready = false;
  tempSlots[slot].Claimed = false;
}

// Paths that name an open file of the process (/dev/stdout, /proc/self/fd/1),
// not a document: they are written to as they are.
bool IsOpenFilePath(const std::string& path) {
  for (const char* prefix : {"/proc/", "/dev/fd/", "/dev/stdout", "/dev/stderr", "/dev/stdin"})
    if (path.rfind(prefix, 0) == 0) return true;
  return false;
}

// `path` with every symbolic link followed to the name that holds the file
// (which need not exist yet); empty with errno set when a link cannot be read.
// `openFile` tells whether a link led to an open file of the process.
std::string FollowLinks(std::string path, bool& openFile) {
  openFile = IsOpenFilePath(path);
  for (int hops = 0; !openFile; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    if (hops == 40) {
      errno = ELOOP;
      return {};
    }
    std::string text(4096, '\0');
    const ssize_t size = ::readlink(path.c_str(), text.data(), text.size());
    if (size < 0) return {};
    text.resize(static_cast<size_t>(size));
    path = text.rfind('/', 0) == 0 ? text : FolderOf(path) + text;
    openFile = IsOpenFilePath(path);
  }
  return path;
}

// Connects to the socket at `path`, as a writer of a FIFO opens it.
int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

#endif

#if defined(__linux__) && defined(O_TMPFILE)
// Errors of a file system or kernel without unnamed files: a named temporary
// does instead.
bool IsNoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT; }
#endif

}  // namespace

TAtomicFile::TAtomicFile(std::string path) : path_(std::move(path)) {}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::SetWriteHook(TWriteHook hook) { writeHook = hook; }

void TAtomicFile::AllowUnnamedTemporaries(bool allowed) { unnamedAllowed = allowed; }

bool TAtomicFile::Fail(int error, const char* why) {
  if (!failed_) {
    error_ = std::strerror(error);
    if (why) error_ += std::string(" (") + why + ")";
    else if (mode_ == TMode::InPlace && written_ > 0)
      error_ += " (the file was written in place, not all or nothing, and may be incomplete)";
  }
  failed_ = true;
  Discard();
  return false;
}

bool TAtomicFile::OpenTemporary() {
  const std::string folder = FolderOf(target_);
#if defined(__linux__) && defined(O_TMPFILE)
  // An unnamed file leaves nothing behind however the program ends; it gets
  // its name only at the commit.
  if (unnamedAllowed && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (!IsNoUnnamedFiles(errno)) return false;
  }
#endif
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = TemporaryName(folder);
#ifndef _WIN32
    slot_ = RegisterTemporary(temp_);
#endif
    fd_ = OpenExclusive(temp_);
    if (fd_ >= 0) return true;
    const int error = errno;
    ForgetTemporary();
    if (error != EEXIST) {
      errno = error;
      return false;
    }
  }
  errno = EEXIST;
  return false;
}

void TAtomicFile::ForgetTemporary() {
#ifndef _WIN32
  ReleaseTemporary(slot_);
#endif
  slot_ = -1;
  temp_.clear();
}

bool TAtomicFile::Open() {
  target_ = path_;
  mode_ = TMode::Replace;
#ifndef _WIN32
  bool openFile = false;
  target_ = FollowLinks(path_, openFile);
  if (target_.empty()) return Fail(errno);
  struct stat target {};
  const bool exists = ::stat(target_.c_str(), &target) == 0;
  if (openFile || (exists && !S_ISREG(target.st_mode))) {
    // A FIFO, a device, a socket or an open file: there is nothing to make
    // atomic, and replacing it would break what reads it.
    mode_ = TMode::Direct;
    fd_ = exists && S_ISSOCK(target.st_mode) ? ConnectSocket(target_)
                                             : ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return fd_ >= 0 || Fail(errno);
  }
  if (exists) {
    // A file the user may not write is refused as an editor refuses it, even
    // where the folder would let it be replaced.
    const int writable = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (writable < 0) {
      const int error = errno;
      return Fail(error, error == EACCES && !(target.st_mode & 0222) ? "the file is read-only" : nullptr);
    }
    // Replacing a file with other names would part it from them: it is
    // written in place, as the links expect.
    if (target.st_nlink > 1) {
      mode_ = TMode::InPlace;
      fd_ = writable;
      return true;
    }
    if (!OpenTemporary()) {
      const int error = errno;
      // A folder that refuses a new file still lets its files be written.
      if (error == EACCES || error == EPERM) {
        mode_ = TMode::InPlace;
        fd_ = writable;
        return true;
      }
      ::close(writable);
      return Fail(error);
    }
    ::close(writable);
    // The new file is the old one with new contents: same owner where the
    // system allows it, same permissions.
    if (::fchown(fd_, target.st_uid, target.st_gid) != 0) (void)!::fchown(fd_, static_cast<uid_t>(-1), target.st_gid);
    ::fchmod(fd_, target.st_mode & 07777);
    return true;
  }
#endif
  return OpenTemporary() || Fail(errno);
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
    written_ += static_cast<unsigned long long>(written);
  }
  return true;
}

bool TAtomicFile::Commit() {
  if (failed_ || fd_ < 0) return false;
  if (mode_ == TMode::Direct) {
    const int fd = fd_;
    fd_ = -1;
    if (const int error = Close(fd)) return Fail(error);
    return true;
  }
#ifndef _WIN32
  if (mode_ == TMode::InPlace && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) return Fail(errno);
#endif
  if (const int error = Sync(fd_)) return Fail(error);
#if defined(__linux__) && defined(O_TMPFILE)
  if (mode_ == TMode::Replace && temp_.empty()) {
    // An unnamed file cannot be linked over the target: it takes a short
    // name first, then the rename replaces the target at once.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
      temp_ = TemporaryName(FolderOf(target_));
      slot_ = RegisterTemporary(temp_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int error = errno;
      ForgetTemporary();
      if (error != EEXIST || attempt == 100) return Fail(error);
    }
  }
#endif
  const int fd = fd_;
  fd_ = -1;
  if (const int error = Close(fd)) return Fail(error);
  if (mode_ == TMode::InPlace) return true;
  if (const int error = ReplaceFile(temp_, target_)) return Fail(error);
  ForgetTemporary();
  return true;
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) {
    Close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    RemoveQuietly(temp_);
    ForgetTemporary();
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
