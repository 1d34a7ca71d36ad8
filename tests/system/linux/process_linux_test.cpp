// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Process> ProcessWith(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return MakeSystemProcess(static_cast<int>(arguments.size()), argv.data());
}

// fork, with this process's buffered output written out first: a child that flushes its copy
// of the buffers (as Exit does) would otherwise write the parent's pending text a second time.
pid_t Fork() {
  std::fflush(nullptr);
  return fork();
}

CopyClaim Claim(Process& process) {
  std::string why;
  return process.ClaimSingleCopy(why);
}

// Runs a fresh copy's single-instance test in a child process and gives its answer.
bool AnotherCopySeenByNewProcess() {
  const pid_t child = Fork();
  if (child == 0) _exit(Claim(*ProcessWith({"lintrel"})) == CopyClaim::kAnotherCopy ? 1 : 0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  return WEXITSTATUS(status) == 1;
}

// A scratch runtime folder of the user's own, so that no real copy of the program interferes.
class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lintrel-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    runtime = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadRuntime = old != nullptr;
    if (old) oldRuntime = old;
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime) {
      setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    fs::remove_all(runtime);
  }

  fs::path runtime;
  std::string oldRuntime;
  bool hadRuntime = false;
};

TEST_F(SingleInstanceTest, ASecondProcessSeesTheFirstAndANewOneClaimsAfterItDies) {
  int claimed[2], release[2];
  ASSERT_EQ(pipe(claimed), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t first = Fork();
  ASSERT_NE(first, -1);
  if (first == 0) {
    const auto process = ProcessWith({"lintrel"});
    const char answer = Claim(*process) == CopyClaim::kAnotherCopy ? 'y' : 'n';
    char ignored;
    // Holds the claim until the parent ends this process.
    _exit(write(claimed[1], &answer, 1) == 1 && read(release[0], &ignored, 1) >= 0 ? 0 : 2);
  }
  char answer = 0;
  ASSERT_EQ(read(claimed[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'n') << "the first copy saw another one";

  EXPECT_TRUE(AnotherCopySeenByNewProcess());
  EXPECT_TRUE(AnotherCopySeenByNewProcess()) << "a refused copy took the claim away";

  // A copy that crashes leaves nothing behind that blocks the next start.
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_FALSE(AnotherCopySeenByNewProcess());
  for (int fd : {claimed[0], claimed[1], release[0], release[1]}) close(fd);
}

TEST_F(SingleInstanceTest, TheClaimingCopyKeepsItsClaim) {
  const pid_t child = Fork();
  if (child == 0) {
    const auto process = ProcessWith({"lintrel"});
    const CopyClaim first = Claim(*process);
    const CopyClaim again = Claim(*process);
    _exit(first == CopyClaim::kClaimed && again == CopyClaim::kClaimed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SingleInstanceTest, ARuntimeFolderOthersMayEnterIsNotTrusted) {
  fs::permissions(runtime,
                  fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec,
                  fs::perm_options::add);

  AnotherCopySeenByNewProcess();

  EXPECT_FALSE(fs::exists(runtime / "QuenLintrel.lock"));
}

// Without $XDG_RUNTIME_DIR the claim lives in /tmp/lintrel-<uid>, a name anyone may take first.
// Each case runs in a child with a mount namespace of its own and a /tmp of its own.
struct FallbackAnswer {
  CopyClaim claim;
  std::string why;
  bool folderPrivate;  // the folder is afterwards this user's own, mode 0700
};

// Another owner than this user: root gives the folder away; without root the folder shows the
// root folder, which is root's.
void OtherOwnersFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) _exit(90);
  if (geteuid() == 0 ? chown(path.c_str(), 12345, 12345) != 0
                     : mount("/", path.c_str(), nullptr, MS_BIND, nullptr) != 0)
    _exit(91);
}

// A private /tmp: root needs a mount namespace only, anyone else a user namespace first.
void PrivateTmp() {
  const uid_t user = geteuid();
  if (user != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(92);
    const std::string map = std::to_string(user) + " " + std::to_string(user) + " 1";
    const auto write = [](const char* file, const std::string& text) {
      FILE* f = std::fopen(file, "w");
      if (!f || std::fputs(text.c_str(), f) < 0 || std::fclose(f) != 0) _exit(93);
    };
    write("/proc/self/setgroups", "deny");
    write("/proc/self/uid_map", map);
  } else if (unshare(CLONE_NEWNS) != 0) {
    _exit(92);
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
    _exit(94);
}

FallbackAnswer ClaimWithFallback(const std::function<void(const std::string&)>& prepare) {
  int answer[2];
  EXPECT_EQ(pipe(answer), 0);
  const pid_t child = Fork();
  if (child == 0) {
    close(answer[0]);
    PrivateTmp();
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = "/tmp/lintrel-" + std::to_string(geteuid());
    prepare(folder);
    std::string why;
    const CopyClaim claim = ProcessWith({"lintrel"})->ClaimSingleCopy(why);
    struct stat status {};
    const bool folderPrivate = lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                               status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
    const std::string text =
        std::to_string(static_cast<int>(claim)) + (folderPrivate ? "p" : "-") + why;
    _exit(write(answer[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0
                                                                                         : 95);
  }
  close(answer[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  if (text.size() < 2) return {CopyClaim::kClaimed, "no answer", false};
  return {static_cast<CopyClaim>(text[0] - '0'), text.substr(2), text[1] == 'p'};
}

TEST(LinuxProcessFallbackFolder, OnlyAFolderOfTheUsersOwnThatNoOneElseMayEnterHoldsTheClaim) {
  const std::string user = std::to_string(geteuid());
  const struct {
    const char* name;
    std::function<void(const std::string&)> prepare;
    CopyClaim claim;
    std::string whySays;  // for a refusal
  } cases[] = {
      {"none yet: made private", [](const std::string&) {}, CopyClaim::kClaimed, ""},
      {"another user's", OtherOwnersFolder, CopyClaim::kRefused, "where the lock needs a folder of user " + user + "'s own"},
      {"open to everyone",
       [](const std::string& path) {
         mkdir(path.c_str(), 0700);
         chmod(path.c_str(), 0777);
       },
       CopyClaim::kRefused, "with mode 0777"},
      {"a link to a private folder",
       [](const std::string& path) {
         mkdir("/tmp/elsewhere", 0700);
         if (symlink("/tmp/elsewhere", path.c_str()) != 0) _exit(96);
       },
       CopyClaim::kRefused, "is a link"},
  };
  for (const auto& c : cases) {
    const FallbackAnswer answer = ClaimWithFallback(c.prepare);
    EXPECT_EQ(answer.claim, c.claim) << c.name << ": " << answer.why;
    if (c.claim == CopyClaim::kClaimed) {
      EXPECT_TRUE(answer.folderPrivate) << c.name;
      continue;
    }
    EXPECT_NE(answer.why.find("/tmp/lintrel-" + user), std::string::npos) << c.name << answer.why;
    EXPECT_NE(answer.why.find(c.whySays), std::string::npos) << c.name << ": " << answer.why;
  }
}

TEST(LinuxProcess, TheCommandTextIsTheArgumentsJoinedBySingleBlanks) {
  const struct {
    std::vector<std::string> argv;
    std::string text;
  } cases[] = {
      {{"lintrel"}, ""},
      {{"lintrel", "-installautorun"}, "-installautorun"},
      {{"lintrel", "-installautorun", "now"}, "-installautorun now"},
      {{"lintrel", "-installautorun", ""}, "-installautorun "},
      {{"/usr/bin/lintrel", "a b", "c"}, "a b c"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProcessWith(c.argv)->CommandLineText(), c.text);
}

TEST(LinuxProcess, TheProgramFolderHoldsTheRunningProgram) {
  const auto process = ProcessWith({"anything"});
  const std::string folder = process->ProgramFolder();

  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(folder + "/lintrel_system_tests"));
  EXPECT_EQ(process->PathSeparator(), '/');
  EXPECT_EQ(process->AutorunProgramName(), "lintrel");
}

TEST(LinuxProcess, ExitGivesTheStatusAndLosesNoBufferedOutput) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = Fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    std::printf("unfinished line");  // no newline: still in the buffer
    ProcessWith({"lintrel"})->Exit(3);
  }
  close(output[1]);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(output[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(text, "unfinished line");
}

}  // namespace
}  // namespace lintrel
