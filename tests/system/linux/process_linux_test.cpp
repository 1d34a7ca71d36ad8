// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// Runs a fresh copy's single-instance test in a child process and gives its answer.
bool AnotherCopySeenByNewProcess() {
  const pid_t child = Fork();
  if (child == 0) _exit(ProcessWith({"lintrel"})->AnotherCopyRunning() ? 1 : 0);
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
    const char answer = process->AnotherCopyRunning() ? 'y' : 'n';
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
    const bool first = process->AnotherCopyRunning();
    const bool again = process->AnotherCopyRunning();
    _exit(!first && !again ? 0 : 1);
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
