// SPDX-License-Identifier: MIT
// The usage store on a real SQLite file in a folder of the test's own, beside the in-memory one
// that the logic's tests use: the same scripts give the same hours from both.
#include "system/usage_store_fixture.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fake/fake_usage_store.h"
#include "fake/usage_scripts.h"
#include "platform/system.h"

namespace lintrel {
namespace {

using namespace usage_test;

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Runs statements on a SQLite file as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Text(file).c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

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

    const std::string file =
        Text(folder_ / ("script" + std::to_string(++number)) / "usage.sqlite");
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
  const auto store = MakeSystemUsageStore(Text(file));
  EXPECT_EQ(store->Hours(0), std::vector<UsageTotal>());
  EXPECT_EQ(store->Days(0), std::vector<UsageTotal>());
  EXPECT_FALSE(fs::exists(folder_ / "data"));

  ASSERT_TRUE(AddTo(*store, HourNow(), 1, 10, 1)) << store->LastError();
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(UsageStoreTest, HoursAreKeptNinetyDaysAndDaysForEver) {
  const std::string file = Text(folder_ / "usage.sqlite");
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
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(Text(file)), HourNow(), 1, 1, 1));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Text(file).c_str(), &db), SQLITE_OK);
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
  ASSERT_TRUE(AddTo(*MakeSystemUsageStore(Text(ours)), HourNow(), 1, 1, 1));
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
      const auto store = MakeSystemUsageStore(Text(file));
      EXPECT_FALSE(AddTo(*store, HourNow(), 1, 1, 1));
      EXPECT_NE(store->LastError().find(c.why), std::string::npos) << store->LastError();
      EXPECT_EQ(store->LastError().rfind(Text(file) + ": ", 0), 0u) << store->LastError();
      EXPECT_FALSE(store->Days(0).has_value());
    }
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
              number + 1)
        << "nothing beside it either";
  }
}

#ifdef _WIN32
TEST(UsageStorePath, TheDatabaseLiesBesideTheSettingsFile) {
  EXPECT_EQ(UsageStorePath("C:\\Programs\\Lintrel\\"), "C:\\Programs\\Lintrel\\usage.sqlite");
}
#endif

}  // namespace
}  // namespace lintrel
