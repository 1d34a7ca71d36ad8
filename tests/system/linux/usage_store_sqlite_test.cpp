// SPDX-License-Identifier: MIT
// The usage store on a real SQLite file in a folder of the test's own, beside the in-memory one
// that the logic's tests use: the same scripts give the same hours from both.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fake/fake_usage_store.h"
#include "fake/usage_scripts.h"
#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Runs statements on a SQLite file as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int64_t HourNow() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count();
}

bool AddTo(UsageStore& store, int64_t hour, int32_t day, uint64_t received, uint64_t sent) {
  return store.Write("boot-1", [&](UsageTransaction& transaction) {
    transaction.Add({kEth, hour, day, received, sent});
  });
}

class UsageStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("lintrel-usage-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

// The SQLite half plays each script with two stores opened on one file, as two recorders are
// (the window and lintrel-cli record), and reads the outcome through a third opened afterwards.
// Its hours lie in the last few days, since older ones than 90 days are pruned at each write.
TEST_F(UsageStoreTest, TheScriptsLeaveTheSameHoursInMemoryAndInTheFile) {
  const int64_t firstHour = HourNow() - 48;
  const auto firstDay = static_cast<int32_t>(firstHour / 24);
  int number = 0;
  for (const fake::UsageScript& script : fake::UsageScripts()) {
    SCOPED_TRACE(script.what);
    fake::FakeUsageStore memory;
    const fake::PlayedUsage inMemory = fake::PlayUsageScript(script, memory, memory, memory);
    EXPECT_EQ(inMemory.problems, std::vector<std::string>());
    EXPECT_EQ(inMemory.hours, script.hours);

    const std::string file = (folder_ / ("script" + std::to_string(++number)) / "usage.sqlite");
    fake::PlayedUsage inFile;
    {
      const auto first = MakeSystemUsageStore(file);
      const auto second = MakeSystemUsageStore(file);
      const auto result = MakeSystemUsageStore(file);
      // The result's store is opened before the writes and reads after them: a reader sees what
      // was committed meanwhile.
      EXPECT_EQ(result->Hours(0), std::vector<UsageTotal>());
      inFile = fake::PlayUsageScript(script, *first, *second, *result, firstHour, firstDay);
    }
    EXPECT_EQ(inFile.problems, std::vector<std::string>());
    EXPECT_EQ(inFile.hours, script.hours);
    // The days hold what the hours do.
    const auto days = MakeSystemUsageStore(file)->Days(std::numeric_limits<int32_t>::min());
    ASSERT_TRUE(days.has_value());
    uint64_t dayBytes = 0, hourBytes = 0;
    for (const UsageTotal& day : *days) dayBytes += day.received + day.sent;
    for (const auto& [key, bytes] : script.hours) hourBytes += bytes.first + bytes.second;
    EXPECT_EQ(dayBytes, hourBytes);
  }
}

TEST_F(UsageStoreTest, AReadOfAMissingFileFindsNothingAndMakesNothing) {
  const fs::path file = folder_ / "data" / "lintrel" / "usage.sqlite";
  const auto store = MakeSystemUsageStore(file.string());
  EXPECT_EQ(store->Hours(0), std::vector<UsageTotal>());
  EXPECT_EQ(store->Days(0), std::vector<UsageTotal>());
  EXPECT_FALSE(fs::exists(folder_ / "data"));

  ASSERT_TRUE(AddTo(*store, HourNow(), 1, 10, 1)) << store->LastError();
  EXPECT_EQ(fs::status(folder_ / "data").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

TEST_F(UsageStoreTest, HoursAreKeptNinetyDaysAndDaysForEver) {
  const std::string file = (folder_ / "usage.sqlite").string();
  const int64_t now = HourNow();
  const auto store = MakeSystemUsageStore(file);
  ASSERT_TRUE(AddTo(*store, now - 90 * 24 - 1, 100, 1, 0));
  ASSERT_TRUE(AddTo(*store, now - 90 * 24, 101, 2, 0));
  ASSERT_TRUE(AddTo(*store, now, 102, 4, 0));
  const auto hours = MakeSystemUsageStore(file)->Hours(0);
  ASSERT_TRUE(hours.has_value());
  EXPECT_EQ(*hours, (std::vector<UsageTotal>{{kEth, now - 90 * 24, 2, 0}, {kEth, now, 4, 0}}));
  EXPECT_EQ(MakeSystemUsageStore(file)->Days(0),
            (std::vector<UsageTotal>{{kEth, 100, 1, 0}, {kEth, 101, 2, 0}, {kEth, 102, 4, 0}}));
}

TEST_F(UsageStoreTest, TheFileSaysWhoseItIsAndWhichSchemaItHas) {
  const fs::path file = folder_ / "usage.sqlite";
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(file.string()), HourNow(), 1, 1, 1));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const auto single = [db](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
  };
  EXPECT_EQ(single("PRAGMA application_id"), std::to_string(0x4C4E5452));
  EXPECT_EQ(single("PRAGMA user_version"), "1");
  EXPECT_EQ(single("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(single("SELECT group_concat(name, ' ') FROM "
                   "(SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
            "days hours interfaces marks");
  sqlite3_close(db);
}

// Files the store must leave byte for byte as they are, saying why it does not use them.
TEST_F(UsageStoreTest, AFileThatIsNotALintrelDatabaseIsNeverWritten) {
  const fs::path ours = folder_ / "ours.sqlite";
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(ours.string()), HourNow(), 1, 1, 1));
  std::string corrupt = ReadFile(ours);
  // The first page holds the list of tables after the file's header: scrambled, the file is
  // malformed.
  ASSERT_GT(corrupt.size(), 4096u);
  for (size_t at = 100; at < 100 + 64; ++at) corrupt[at] = '\xA5';

  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;
  } cases[] = {
      {"a text file", [](const fs::path& file) { WriteFile(file, "[General]\nBWTop=1\n"); },
       "file is not a database"},
      {"another program's database",
       [](const fs::path& file) {
         RunSql(file, "PRAGMA application_id = 1234; CREATE TABLE notes (text TEXT);");
       },
       "not a Lintrel usage database"},
      {"a database with tables of its own",
       [](const fs::path& file) { RunSql(file, "CREATE TABLE hours (x INTEGER);"); },
       "not a Lintrel usage database"},
      {"a later schema",
       [](const fs::path& file) {
         RunSql(file, "PRAGMA application_id = 1280201810; PRAGMA user_version = 9;");
       },
       "made by a later Lintrel (schema 9"},
      {"a corrupt one", [&](const fs::path& file) { WriteFile(file, corrupt); },
       "database disk image is malformed"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder_ / ("hostile" + std::to_string(++number) + ".sqlite");
    c.make(file);
    const std::string before = ReadFile(file);
    {
      const auto store = MakeSystemUsageStore(file.string());
      EXPECT_FALSE(AddTo(*store, HourNow(), 1, 1, 1));
      EXPECT_NE(store->LastError().find(c.why), std::string::npos) << store->LastError();
      EXPECT_EQ(store->LastError().rfind(file.string() + ": ", 0), 0u) << store->LastError();
      EXPECT_FALSE(store->Days(0).has_value());
    }
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
              number + 1)
        << "nothing beside it either";
  }
}

TEST_F(UsageStoreTest, AFullDiskFailsTheWriteWholeAndTheNextOneGoesOn) {
  const fs::path file = folder_ / "usage.sqlite";
  const auto store = MakeSystemUsageStore(file.string());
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

  EXPECT_EQ(MakeSystemUsageStore(file.string())->Days(0),
            (std::vector<UsageTotal>{{kEth, 1, 1, 1}}));
  EXPECT_TRUE(AddTo(*store, now, 1, 1, 1)) << store->LastError();
  EXPECT_EQ(MakeSystemUsageStore(file.string())->Days(0),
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
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(file.string()), HourNow(), 1, 5, 6));
  // The log folded back into the file, as the last recorder to close leaves it.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  const std::string before = ReadFile(file);
  EXPECT_EQ(AsAnotherUser([&] {
              const auto store = MakeSystemUsageStore(file.string());
              if (AddTo(*store, HourNow(), 1, 1, 1)) return 1;
              if (store->LastError().rfind(file.string() + ": ", 0) != 0) return 2;
              std::fprintf(stderr, "%s\n", store->LastError().c_str());
              return 0;
            }),
            0);
  EXPECT_EQ(ReadFile(file), before);

  const fs::path missing = folder_ / "lintrel" / "usage.sqlite";
  EXPECT_EQ(AsAnotherUser([&] {
              const auto store = MakeSystemUsageStore(missing.string());
              if (AddTo(*store, HourNow(), 1, 1, 1)) return 1;
              if (store->LastError().find("Permission denied") == std::string::npos) return 2;
              return 0;
            }),
            0);
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

struct ScopedVariable {
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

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
