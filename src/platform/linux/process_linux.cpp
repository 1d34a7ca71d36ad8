// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/linux/runtime_folder.h"
#include "platform/process.h"
#include "platform/system.h"

namespace lintrel {

namespace {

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
  // A folder someone else could enter would let them hold the lock, or take it away, so it is
  // refused; where the lock itself cannot be taken in the user's own folder, the program starts
  // rather than stay away for nothing.
  CopyClaim ClaimSingleCopy(std::string& why) override {
    if (lockFd_ >= 0) return CopyClaim::kClaimed;
    const std::string folder = PrivateRuntimeFolder(why);
    if (folder.empty()) return CopyClaim::kRefused;
    const std::string path = folder + "/" + kLockFileName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return CopyClaim::kClaimed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      return held ? CopyClaim::kAnotherCopy : CopyClaim::kClaimed;
    }
    lockFd_ = fd;  // held until the process ends
    return CopyClaim::kClaimed;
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
