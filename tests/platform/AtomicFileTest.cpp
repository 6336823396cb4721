#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TempDir.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

struct stat StatOf(const std::string& path, bool follow = true) {
  struct stat info {};
  EXPECT_EQ((follow ? ::stat : ::lstat)(path.c_str(), &info), 0) << path;
  return info;
}

// Reads everything that arrives at `fd` until the writer closes it.
std::string Drain(int fd) {
  std::string received;
  char buffer[4096];
  for (ssize_t size; (size = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, size_t(size));
  ::close(fd);
  return received;
}

// One save and what it must leave: the folder, a reader on the other side of
// a FIFO or a socket, and the reason the save gave.
struct TScene {
  TTempDir dir;
  std::thread reader;
  std::string received;
  std::string error;
  int listener = -1;
  // Ends the reader even where the save never reached it.
  void Release() {
    if (listener >= 0) ::shutdown(listener, SHUT_RDWR);
    const int fd = ::open((dir / "keep/fifo").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    if (reader.joinable()) reader.join();
  }
  ~TScene() {
    Release();
    if (listener >= 0) ::close(listener);
    // A read-only folder would keep its files.
    ::chmod(dir.path.c_str(), 0755);
    if (std::filesystem::exists(dir.path / "ro")) ::chmod((dir / "ro").c_str(), 0755);
  }
};

struct TCase {
  const char* name;
  bool needsModes;  // root ignores permissions
  std::function<std::string(TScene&)> setUp;  // the path to save
  std::function<std::string(const std::string& path)> save;  // null: WriteFileAtomically(path, "new")
  std::function<void(TScene&)> check;
};

long WriteOnceThenFail(int fd, const char* data, size_t size) {
  static int calls = 0;
  if (calls++ % 2 == 1) {
    errno = ENOSPC;
    return -1;
  }
  return static_cast<long>(::write(fd, data, size));
}

const std::string LongName(250, 'n');

std::vector<TCase> Cases() {
  return {
      {"a FIFO is written to and stays a FIFO", false,
       [](TScene& s) {
         ::mkfifo((s.dir / "fifo").c_str(), 0600);
         // A second name to reach the FIFO if the save replaced the first.
         std::filesystem::create_directory(s.dir.path / "keep");
         std::filesystem::create_hard_link(s.dir.path / "fifo", s.dir.path / "keep/fifo");
         s.reader = std::thread([&s] { s.received = Drain(::open((s.dir / "fifo").c_str(), O_RDONLY)); });
         return s.dir / "fifo";
       },
       nullptr,
       [](TScene& s) {
         s.Release();
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(s.received, "new");
         EXPECT_TRUE(S_ISFIFO(StatOf(s.dir / "fifo", false).st_mode));
         EXPECT_EQ(s.dir.Files(), (std::vector<std::string>{"fifo", "keep"}));
       }},
      {"a socket is written to and stays a socket", false,
       [](TScene& s) {
         s.listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = s.dir / "socket";
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         EXPECT_EQ(::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::listen(s.listener, 1);
         s.reader = std::thread([&s] { s.received = Drain(::accept(s.listener, nullptr, nullptr)); });
         return path;
       },
       nullptr,
       [](TScene& s) {
         s.Release();
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(s.received, "new");
         EXPECT_TRUE(S_ISSOCK(StatOf(s.dir / "socket", false).st_mode));
       }},
      {"a link to a character device writes to the device", false,
       [](TScene& s) {
         // Root gets a null device of its own: a fault must not replace the machine's.
         const std::string device = ::geteuid() == 0 ? s.dir / "device" : "/dev/null";
         if (::geteuid() == 0) {
           EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         }
         std::filesystem::create_symlink(device, s.dir.path / "null");
         return s.dir / "null";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_TRUE(S_ISLNK(StatOf(s.dir / "null", false).st_mode));
         EXPECT_TRUE(S_ISCHR(StatOf(s.dir / "null").st_mode));
       }},
      {"a symlink is followed and its target saved", false,
       [](TScene& s) {
         std::filesystem::create_directory(s.dir.path / "sub");
         Put(s.dir / "sub/real", "old", 0640);
         std::filesystem::create_symlink("sub/real", s.dir.path / "link");
         return s.dir / "link";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_TRUE(S_ISLNK(StatOf(s.dir / "link", false).st_mode));
         EXPECT_EQ(Contents(s.dir / "sub/real"), "new");
         EXPECT_EQ(StatOf(s.dir / "sub/real").st_mode & 07777, 0640u);
         EXPECT_EQ(s.dir.Files(), (std::vector<std::string>{"link", "sub"}));
       }},
      {"a dangling symlink creates its target", false,
       [](TScene& s) {
         std::filesystem::create_symlink("missing", s.dir.path / "link");
         return s.dir / "link";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_TRUE(S_ISLNK(StatOf(s.dir / "link", false).st_mode));
         EXPECT_EQ(Contents(s.dir / "missing"), "new");
       }},
      {"a hard link is kept: the file is written in place", false,
       [](TScene& s) {
         Put(s.dir / "a", "old and longer");
         std::filesystem::create_hard_link(s.dir.path / "a", s.dir.path / "b");
         return s.dir / "a";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(Contents(s.dir / "b"), "new");
         EXPECT_EQ(StatOf(s.dir / "a").st_ino, StatOf(s.dir / "b").st_ino);
         EXPECT_EQ(s.dir.Files(), (std::vector<std::string>{"a", "b"}));
       }},
      {"a write in place that fails half-way says it was not atomic", false,
       [](TScene& s) {
         Put(s.dir / "a", "old");
         std::filesystem::create_hard_link(s.dir.path / "a", s.dir.path / "b");
         return s.dir / "a";
       },
       [](const std::string& path) {
         TAtomicFile::SetWriteHook(WriteOnceThenFail);
         TAtomicFile file(path);
         const bool saved = file.Open() && file.Write("first") && file.Write("second") && file.Commit();
         TAtomicFile::SetWriteHook(nullptr);
         return saved ? std::string() : file.Error();
       },
       [](TScene& s) {
         EXPECT_EQ(s.error,
                   "No space left on device (the file was written in place, not all or nothing, and may be incomplete)");
       }},
      {"a 0600 file stays 0600", false, [](TScene& s) {
         Put(s.dir / "private", "old", 0600);
         return s.dir / "private";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(Contents(s.dir / "private"), "new");
         EXPECT_EQ(StatOf(s.dir / "private").st_mode & 07777, 0600u);
       }},
      {"a 250-byte name saves and leaves no temporary", false,
       [](TScene& s) { return s.dir / LongName; },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(Contents(s.dir / LongName), "new");
         EXPECT_EQ(s.dir.Files(), std::vector<std::string>{LongName});
       }},
      {"a 250-byte name is replaced", false,
       [](TScene& s) {
         Put(s.dir / LongName, "old");
         return s.dir / LongName;
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(Contents(s.dir / LongName), "new");
         EXPECT_EQ(s.dir.Files(), std::vector<std::string>{LongName});
       }},
      {"a 0444 file is refused, as an editor refuses it", true,
       [](TScene& s) {
         Put(s.dir / "readonly", "old", 0444);
         return s.dir / "readonly";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "Permission denied (the file is read-only)");
         EXPECT_EQ(Contents(s.dir / "readonly"), "old");
         EXPECT_EQ(s.dir.Files(), std::vector<std::string>{"readonly"});
       }},
      {"a writable file in a read-only folder is written in place", true,
       [](TScene& s) {
         std::filesystem::create_directory(s.dir.path / "ro");
         Put(s.dir / "ro/file", "old and longer", 0600);
         ::chmod((s.dir / "ro").c_str(), 0555);
         return s.dir / "ro/file";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "");
         EXPECT_EQ(Contents(s.dir / "ro/file"), "new");
         EXPECT_EQ(StatOf(s.dir / "ro/file").st_mode & 07777, 0600u);
       }},
      {"a new file in a read-only folder is refused with the reason", true,
       [](TScene& s) {
         std::filesystem::create_directory(s.dir.path / "ro");
         ::chmod((s.dir / "ro").c_str(), 0555);
         return s.dir / "ro/file";
       },
       nullptr,
       [](TScene& s) {
         EXPECT_EQ(s.error, "Permission denied");
         EXPECT_FALSE(std::filesystem::exists(s.dir.path / "ro/file"));
       }},
  };
}

// Runs every case with Linux's unnamed temporaries and with the named
// temporary that other systems use.
TEST(AtomicFileTest, WritesThroughWhatItMustNotReplaceAndKeepsWhatItMustKeep) {
  const bool root = ::geteuid() == 0;
  for (const bool unnamed : {true, false}) {
    TAtomicFile::AllowUnnamedTemporaries(unnamed);
    for (const TCase& row : Cases()) {
      SCOPED_TRACE(std::string(row.name) + (unnamed ? " (unnamed temporary)" : " (named temporary)"));
      if (row.needsModes && root) {
        std::cout << "[  SKIPPED ] " << row.name << ": running as root, which ignores permissions\n";
        continue;
      }
      TScene scene;
      const std::string path = row.setUp(scene);
      scene.error = row.save ? row.save(path) : WriteFileAtomically(path, "new");
      row.check(scene);
    }
  }
  TAtomicFile::AllowUnnamedTemporaries(true);
}

// A save interrupted by a signal, in a child process, leaves nothing beside
// its target.
TEST(AtomicFileTest, ASaveKilledBySignalLeavesNoTemporary) {
  struct TKill {
    int signal;
    bool unnamed;
  };
  std::vector<TKill> kills = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}};
#ifdef __linux__
  kills.push_back({SIGKILL, true});  // only an unnamed file survives nothing
#endif
  for (const TKill& kill : kills) {
    SCOPED_TRACE(std::string(strsignal(kill.signal)) + (kill.unnamed ? " (unnamed temporary)" : " (named temporary)"));
    struct sigaction current {};
    ::sigaction(kill.signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) {
      std::cout << "[  SKIPPED ] " << strsignal(kill.signal) << " is ignored in this run, as a background job's is\n";
      continue;
    }
    TTempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      TAtomicFile::AllowUnnamedTemporaries(kill.unnamed);
      TAtomicFile file(dir / "out");
      if (!file.Open() || !file.Write("half of it")) ::_exit(2);
      (void)!::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, kill.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == kill.signal);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{});
  }
}


#ifdef __linux__
// A save into a file system that fills up: the child process that saves gets a
// tmpfs of a few pages mounted in a mount namespace of its own (as root, or in a
// user namespace where the system lets anyone make one), so nothing outside the
// child ever sees it.

constexpr size_t TinyBytes = 64 * 1024;

// Writes `text` whole to `path`; false when it cannot.
bool WriteText(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

// Mounts a tmpfs of TinyBytes on `folder` in a new mount namespace of the
// calling process; empty, or why it could not.
std::string MountTinyTmpfs(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0) {
    const std::string asRoot = std::strerror(errno);
    const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return "no mount namespace (" + asRoot + ") and no user namespace (" + std::strerror(errno) + ")";
    // The test's user is the namespace's root, and its files stay the user's.
    if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", "0 " + uid + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + gid + " 1"))
      return std::string("the user namespace takes no user: ") + std::strerror(errno);
  }
  // A mount below a shared one would show in the parent's namespace too.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("the mounts cannot be made private: ") + std::strerror(errno);
  const std::string size = "size=" + std::to_string(TinyBytes);
  if (::mount("samplora-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
    return std::string("tmpfs: ") + std::strerror(errno);
  return {};
}

// What a save into the tiny file system left: the reason it gave, the
// target's contents ("-" where there is none) and the folder's files.
struct TFullSave {
  std::string skipped;  // why no file system could be mounted
  std::string error;
  std::string target;
  std::vector<std::string> files;
};

struct TFullCase {
  const char* name;
  const char* old;   // the target's contents before the save; null: no target
  bool fill;         // the file system is full before the save begins
  size_t bytes;      // the size of the save
};

// Runs `row` in a child process on a tiny tmpfs mounted over `folder`.
TFullSave SaveIntoTinyFileSystem(const TTempDir& dir, const TFullCase& row, bool unnamed) {
  const std::string folder = dir / "full";
  std::filesystem::create_directory(folder);
  int answer[2];
  EXPECT_EQ(::pipe(answer), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    // Fields separated by NUL: the first says whether the rest is a skip's reason.
    std::string report;
    if (const std::string why = MountTinyTmpfs(folder); !why.empty()) {
      report = std::string("skip") + '\0' + why;
    } else {
      const std::string target = folder + "/target.tsv";
      if (row.old) WriteText(target, row.old);
      if (row.fill) {
        const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string page(4096, 'f');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        ::close(fd);
      }
      TAtomicFile::AllowUnnamedTemporaries(unnamed);
      report = std::string("saved") + '\0' + WriteFileAtomically(target, std::string(row.bytes, 'x')) + '\0' +
               (std::filesystem::exists(target) ? Contents(target) : "-");
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        report += '\0' + entry.path().filename().string();
    }
    (void)!::write(answer[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(answer[1]);
  const std::string report = Drain(answer[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child ended with " << status;
  std::vector<std::string> fields;
  for (size_t start = 0, end; start <= report.size(); start = end + 1) {
    end = std::min(report.find('\0', start), report.size());
    fields.push_back(report.substr(start, end - start));
  }
  TFullSave save;
  if (fields.size() >= 2 && fields[0] == "skip") {
    save.skipped = fields[1];
  } else if (fields.size() >= 3 && fields[0] == "saved") {
    save.error = fields[1];
    save.target = fields[2];
    save.files.assign(fields.begin() + 3, fields.end());
    std::sort(save.files.begin(), save.files.end());
  } else {
    ADD_FAILURE() << "the saving child gave no answer";
  }
  return save;
}

// A file system that fills up during the save, or is full already, refuses
// the save with the system's reason, keeps the old file and leaves nothing.
TEST(AtomicFileTest, AFullFileSystemRefusesWithTheReasonAndKeepsTheOldFile) {
  const TFullCase rows[] = {
      {"an old file stays when the save fills the file system", "old", false, 4 * TinyBytes},
      {"no new file is left when the save fills the file system", nullptr, false, 4 * TinyBytes},
      {"a full file system refuses even a small save", "old", true, 10},
  };
  for (const bool unnamed : {true, false}) {
    for (const TFullCase& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (unnamed ? " (unnamed temporary)" : " (named temporary)"));
      TTempDir dir;
      const TFullSave save = SaveIntoTinyFileSystem(dir, row, unnamed);
      if (!save.skipped.empty()) GTEST_SKIP() << "cannot mount a tiny tmpfs here: " << save.skipped;
      EXPECT_EQ(save.error, "No space left on device");
      EXPECT_EQ(save.target, row.old ? row.old : "-");
      std::vector<std::string> files;
      if (row.fill) files.push_back("filler");
      if (row.old) files.push_back("target.tsv");
      EXPECT_EQ(save.files, files);
    }
  }
}
#endif

}  // namespace
#endif
