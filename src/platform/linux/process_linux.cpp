// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/process.h"
#include "platform/system.h"

namespace lintrel {

namespace {

constexpr const char* kLockFile = "QuenLintrel.lock";

std::string JoinArguments(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

std::string ProgramFile() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// A folder that only this user can enter, so that no one else can take or hold the lock in it.
bool PrivateFolder(const struct stat& status, uid_t user) {
  return S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is the user's own private folder; else /tmp/lintrel-<uid>, made for
// the purpose. Empty when neither can be trusted.
std::string RuntimeFolder() {
  const uid_t user = geteuid();
  struct stat status {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && stat(runtime, &status) == 0 && PrivateFolder(status, user)) {
    return runtime;
  }
  const std::string fallback = "/tmp/lintrel-" + std::to_string(user);
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // lstat: a link planted there by someone else must not lead the lock elsewhere.
  if (lstat(fallback.c_str(), &status) != 0 || !PrivateFolder(status, user)) return {};
  return fallback;
}

class LinuxProcess : public Process {
 public:
  LinuxProcess(int argc, char** argv) : commandText_(JoinArguments(argc, argv)) {}

  std::string ProgramFolder() override {
    const std::string file = ProgramFile();
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : file.substr(0, slash);
  }
  char PathSeparator() override { return '/'; }
  std::string AutorunProgramName() override { return "lintrel"; }
  std::string CommandLineText() override { return commandText_; }

  // The claim is a lock on a file that the kernel drops when the process ends, however it ends.
  // When the test itself cannot be made, the program starts rather than stay away for nothing.
  bool AnotherCopyRunning() override {
    if (lockFd_ >= 0) return false;
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "/" + kLockFile;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      return held;
    }
    lockFd_ = fd;  // held until the process ends
    return false;
  }

  void Exit(int status) override {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
  }

 private:
  std::string commandText_;
  int lockFd_ = -1;
};

}  // namespace

std::unique_ptr<Process> MakeSystemProcess(int argc, char** argv) {
  return std::make_unique<LinuxProcess>(argc, argv);
}

}  // namespace lintrel
