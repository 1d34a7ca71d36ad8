// SPDX-License-Identifier: MIT
// The usage store on Linux: a full disk, read-only files and folders, where the file lives.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "system/linux/scoped_variable.h"
#include "system/usage_store_fixture.h"

namespace lintrel {
namespace {

using namespace usage_test;

TEST_F(UsageStoreTest, AFullDiskFailsTheWriteWholeAndTheNextOneGoesOn) {
  const fs::path file = folder_ / "usage.sqlite";
  const auto store = MakeSystemUsageStore(Text(file));
  const int64_t now = HourNow();
  ASSERT_TRUE(AddTo(*store, now, 1, 1, 1));
  // A file-size limit fails the write part-way, as a full disk would; root may write anywhere.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = store->Write("boot-1", [&](UsageTransaction& transaction) {
    for (int hour = 0; hour < 2000; ++hour) {
      transaction.Add({{"eth" + std::to_string(hour), "x"}, now - hour, 2, 1000, 1000});
    }
  });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  // A full disk is "database or disk is full"; the limit, EFBIG, a failed write of the log.
  EXPECT_NE(store->LastError().find("disk I/O error"), std::string::npos) << store->LastError();

  EXPECT_EQ(MakeSystemUsageStore(Text(file))->Days(0),
            (std::vector<UsageTotal>{{kEth, 1, 1, 1}}));
  EXPECT_TRUE(AddTo(*store, now, 1, 1, 1)) << store->LastError();
  EXPECT_EQ(MakeSystemUsageStore(Text(file))->Days(0),
            (std::vector<UsageTotal>{{kEth, 1, 2, 2}}));
}

// Runs `work` in a child process as a user who may not write the test's files (root may write
// anything), and gives its exit status.
int AsAnotherUser(const std::function<int()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(UsageStoreTest, AReadOnlyFileOrFolderIsReadAndSaysWhyItIsNotWritten) {
  const fs::path file = folder_ / "usage.sqlite";
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(Text(file)), HourNow(), 1, 5, 6));
  // The log folded back into the file, as the last recorder to close leaves it.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  const std::string before = ReadFile(file);
  EXPECT_EQ(AsAnotherUser([&] {
              const auto store = MakeSystemUsageStore(Text(file));
              if (AddTo(*store, HourNow(), 1, 1, 1)) return 1;
              if (store->LastError().rfind(Text(file) + ": ", 0) != 0) return 2;
              std::fprintf(stderr, "%s\n", store->LastError().c_str());
              return 0;
            }),
            0);
  EXPECT_EQ(ReadFile(file), before);

  const fs::path missing = folder_ / "lintrel" / "usage.sqlite";
  EXPECT_EQ(AsAnotherUser([&] {
              const auto store = MakeSystemUsageStore(Text(missing));
              if (AddTo(*store, HourNow(), 1, 1, 1)) return 1;
              if (store->LastError().find("Permission denied") == std::string::npos) return 2;
              return 0;
            }),
            0);
  EXPECT_FALSE(fs::exists(missing.parent_path()));

  // Another user's folder that may not be looked into, with the database in it.
  const fs::path hidden = folder_ / "hidden" / "lintrel" / "usage.sqlite";
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(Text(hidden)), HourNow(), 1, 5, 6));
  fs::permissions(folder_ / "hidden", fs::perms::owner_all);
  EXPECT_EQ(AsAnotherUser([&] {
              const auto store = MakeSystemUsageStore(Text(hidden));
              if (AddTo(*store, HourNow(), 1, 1, 1)) return 1;
              if (store->LastError().find("Permission denied") == std::string::npos) return 2;
              if (store->Days(0).has_value()) return 3;
              return 0;
            }),
            0);
}

using test::ScopedVariable;

TEST(UsageStorePath, TheDatabaseLiesInTheUsersDataFolder) {
  const struct {
    const char *dataHome, *home;
    std::string expected;
  } cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/lintrel/usage.sqlite"},
      {nullptr, "/home/ann", "/home/ann/.local/share/lintrel/usage.sqlite"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/lintrel/usage.sqlite"},
  };
  for (const auto& c : cases) {
    ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(UsageStorePath("/opt/lintrel/"), c.expected);
  }
}

}  // namespace
}  // namespace lintrel
