// SPDX-License-Identifier: MIT
#include "platform/sqlite/usage_store_sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

// "LNTR": the application id that marks a SQLite file as Lintrel's usage database.
constexpr int32_t kApplicationId = 0x4C4E5452;
constexpr int kSchemaVersion = 1;
// A writer that finds the file locked waits this long for the other to commit.
constexpr int kBusyTimeoutMs = 5000;
// Hours are kept this long; days for ever.
constexpr int64_t kKeptHours = 90 * 24;

// Each step takes the schema from its position's version to the next one, in the transaction
// of the write that finds the file older.
constexpr const char* kMigrations[] = {
    // 0 to 1: the first schema, on a file that holds nothing.
    "CREATE TABLE interfaces ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  address TEXT NOT NULL,"
    "  UNIQUE (name, address));"
    // The counters each interface was last accounted at in a boot, by any recorder.
    "CREATE TABLE marks ("
    "  boot TEXT NOT NULL,"
    "  interface INTEGER NOT NULL REFERENCES interfaces (id),"
    "  link_index INTEGER NOT NULL,"
    "  received INTEGER NOT NULL,"
    "  sent INTEGER NOT NULL,"
    "  monotonic_ms INTEGER NOT NULL,"
    "  written_hour INTEGER NOT NULL,"  // UTC: marks of boots long gone are pruned with the hours
    "  PRIMARY KEY (boot, interface)) WITHOUT ROWID;"
    "CREATE TABLE hours ("
    "  utc_hour INTEGER NOT NULL,"  // hours since 1970-01-01 00:00 UTC
    "  interface INTEGER NOT NULL REFERENCES interfaces (id),"
    "  received INTEGER NOT NULL,"
    "  sent INTEGER NOT NULL,"
    "  PRIMARY KEY (utc_hour, interface)) WITHOUT ROWID;"
    "CREATE TABLE days ("
    "  local_day INTEGER NOT NULL,"  // days since 1970-01-01 in the zone the bytes were counted in
    "  interface INTEGER NOT NULL REFERENCES interfaces (id),"
    "  received INTEGER NOT NULL,"
    "  sent INTEGER NOT NULL,"
    "  PRIMARY KEY (local_day, interface)) WITHOUT ROWID;",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

// SQLite's reason for the last failure on db, and where the system refused, the system's: it is
// read at once, since resetting the statement forgets the system's.
std::string DatabaseError(sqlite3* db) {
  std::string why = sqlite3_errmsg(db);
  const int code = sqlite3_extended_errcode(db) & 0xff;
  const int systemError = sqlite3_system_errno(db);
  if (systemError != 0 &&
      (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_READONLY)) {
#ifdef _WIN32
    why += " (system error " + std::to_string(systemError) + ")";  // GetLastError's number
#else
    why += std::string(" (") + std::strerror(systemError) + ")";
#endif
  }
  return why;
}

// The counters are unsigned 64-bit; SQLite's integers signed: the same bits both ways.
int64_t Stored(uint64_t value) { return static_cast<int64_t>(value); }
uint64_t Loaded(int64_t value) { return static_cast<uint64_t>(value); }

// One prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      statement_ = nullptr;
      error_ = DatabaseError(db);
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  Statement& Bind(int position, int64_t value) {
    sqlite3_bind_int64(statement_, position, value);
    return *this;
  }
  Statement& Bind(int position, const std::string& text) {
    sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error, which Error then tells.
  int Step() {
    if (statement_ == nullptr) return SQLITE_ERROR;
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) error_ = DatabaseError(db_);
    return result;
  }
  const std::string& Error() const { return error_; }
  // Runs it to its end and makes it ready to be bound again.
  bool Run() {
    const int result = Step();
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return result == SQLITE_DONE;
  }
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(
                                                   sqlite3_column_bytes(statement_, column)));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

// The changes of one write, on the open transaction. The first statement that fails makes the
// whole write fail; the rest are not tried.
class SqliteTransaction final : public UsageTransaction {
 public:
  SqliteTransaction(sqlite3* db, std::string boot, int64_t utcHour)
      : db_(db), boot_(std::move(boot)), utcHour_(utcHour) {}

  std::optional<UsageMark> Mark(const UsageInterface& link) override {
    if (failed_) return std::nullopt;
    const std::optional<int64_t> id = KnownId(link);
    if (!id) return std::nullopt;
    readMark_.Bind(1, boot_).Bind(2, *id);
    std::optional<UsageMark> mark;
    const int result = readMark_.Step();
    if (result == SQLITE_ROW) {
      mark = UsageMark{static_cast<int32_t>(readMark_.Integer(0)), Loaded(readMark_.Integer(1)),
                       Loaded(readMark_.Integer(2)), readMark_.Integer(3)};
    } else if (result != SQLITE_DONE) {
      failed_ = true;
    }
    readMark_.Reset();
    return mark;
  }

  void SetMark(const UsageInterface& link, const UsageMark& mark) override {
    const std::optional<int64_t> id = Id(link);
    if (!id) return;
    Check(writeMark_.Bind(1, boot_)
              .Bind(2, *id)
              .Bind(3, mark.index)
              .Bind(4, Stored(mark.received))
              .Bind(5, Stored(mark.sent))
              .Bind(6, mark.monotonicMs)
              .Bind(7, utcHour_)
              .Run());
  }

  bool KnowsAnyInterface() override {
    if (failed_) return true;
    const int result = anyInterface_.Step();
    anyInterface_.Reset();
    if (result != SQLITE_ROW && result != SQLITE_DONE) failed_ = true;
    return result == SQLITE_ROW;
  }

  void Add(const UsageAmount& amount) override {
    const std::optional<int64_t> id = Id(amount.link);
    if (!id) return;
    Check(addHour_.Bind(1, amount.utcHour)
              .Bind(2, *id)
              .Bind(3, Stored(amount.received))
              .Bind(4, Stored(amount.sent))
              .Run());
    Check(addDay_.Bind(1, amount.localDay)
              .Bind(2, *id)
              .Bind(3, Stored(amount.received))
              .Bind(4, Stored(amount.sent))
              .Run());
  }

  // Why the transaction cannot commit; empty when it can.
  std::string Error() const {
    for (const Statement* statement :
         {&readId_, &addId_, &readMark_, &writeMark_, &anyInterface_, &addHour_, &addDay_}) {
      if (!statement->Error().empty()) return statement->Error();
    }
    return failed_ ? "a change could not be made" : "";
  }

 private:
  void Check(bool done) {
    if (!done) failed_ = true;
  }

  // The interface's row id, none when the file has not met it.
  std::optional<int64_t> KnownId(const UsageInterface& link) {
    if (const auto cached = ids_.find(link); cached != ids_.end()) return cached->second;
    readId_.Bind(1, link.name).Bind(2, link.address);
    std::optional<int64_t> id;
    const int result = readId_.Step();
    if (result == SQLITE_ROW) {
      id = readId_.Integer(0);
      ids_[link] = *id;
    } else if (result != SQLITE_DONE) {
      failed_ = true;
    }
    readId_.Reset();
    return id;
  }

  // The interface's row id, its row made when the file has not met it.
  std::optional<int64_t> Id(const UsageInterface& link) {
    if (failed_) return std::nullopt;
    if (const std::optional<int64_t> id = KnownId(link)) return id;
    if (failed_ || !addId_.Bind(1, link.name).Bind(2, link.address).Run()) {
      failed_ = true;
      return std::nullopt;
    }
    const int64_t id = sqlite3_last_insert_rowid(db_);
    ids_[link] = id;
    return id;
  }

  sqlite3* db_;
  std::string boot_;
  int64_t utcHour_;
  bool failed_ = false;
  std::map<UsageInterface, int64_t> ids_;
  Statement readId_{db_, "SELECT id FROM interfaces WHERE name = ?1 AND address = ?2"};
  Statement addId_{db_, "INSERT INTO interfaces (name, address) VALUES (?1, ?2)"};
  Statement readMark_{db_,
                      "SELECT link_index, received, sent, monotonic_ms FROM marks "
                      "WHERE boot = ?1 AND interface = ?2"};
  Statement writeMark_{db_,
                       "INSERT OR REPLACE INTO marks (boot, interface, link_index, received, "
                       "sent, monotonic_ms, written_hour) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"};
  Statement anyInterface_{db_, "SELECT 1 FROM interfaces LIMIT 1"};
  Statement addHour_{db_,
                     "INSERT INTO hours (utc_hour, interface, received, sent) "
                     "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (utc_hour, interface) DO UPDATE "
                     "SET received = received + excluded.received, sent = sent + excluded.sent"};
  Statement addDay_{db_,
                    "INSERT INTO days (local_day, interface, received, sent) "
                    "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (local_day, interface) DO UPDATE "
                    "SET received = received + excluded.received, sent = sent + excluded.sent"};
};

// The hour the machine's clock shows now, in UTC: what the hours kept are counted back from.
int64_t UtcHourNow(sqlite3* db) {
  Statement now(db, "SELECT CAST(strftime('%s', 'now') AS INTEGER) / 3600");
  return now.Step() == SQLITE_ROW ? now.Integer(0) : 0;
}

// The file's name is UTF-8, as SQLite takes it; the library's narrow paths would be the ANSI
// code page's on Windows.
fs::path PathOf(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}
std::string TextOf(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Makes the folders missing above the file, each for the user alone (as the XDG base folders
// are to be made).
bool MakeFolders(const fs::path& folder, std::string& why) {
  std::error_code error;
  if (folder.empty() || fs::is_directory(folder, error)) return true;
  if (!MakeFolders(folder.parent_path(), why)) return false;
  // A folder that is there but may not be looked into is refused here too, with the reason.
  const bool made = fs::create_directory(folder, error);
  if (error) {
    why = TextOf(folder) + ": " + error.message();
    return false;
  }
  if (made) fs::permissions(folder, fs::perms::owner_all, error);
  return true;
}

}  // namespace

SqliteUsageStore::SqliteUsageStore(std::string path) : path_(std::move(path)) {}

SqliteUsageStore::~SqliteUsageStore() { sqlite3_close_v2(db_); }

void SqliteUsageStore::Fail(const std::string& why) { lastError_ = path_ + ": " + why; }

void SqliteUsageStore::FailWithDatabaseError() { Fail(DatabaseError(db_)); }

bool SqliteUsageStore::Open(bool create) {
  if (db_ != nullptr) return true;
  if (create) {
    std::string why;
    if (!MakeFolders(PathOf(path_).parent_path(), why)) {
      lastError_ = why;
      return false;
    }
  }
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    if (db_ == nullptr) {
      Fail("out of memory");
    } else {
      FailWithDatabaseError();
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (!SchemaVersion()) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

std::optional<int> SqliteUsageStore::SchemaVersion() {
  Statement header(db_,
                   "SELECT (SELECT application_id FROM pragma_application_id),"
                   " (SELECT user_version FROM pragma_user_version),"
                   " (SELECT count(*) FROM sqlite_schema)");
  if (header.Step() != SQLITE_ROW) {
    Fail(header.Error());
    return std::nullopt;
  }
  const int64_t applicationId = header.Integer(0), version = header.Integer(1),
                tables = header.Integer(2);
  if (applicationId == 0 && version == 0 && tables == 0) return 0;
  if (applicationId != kApplicationId) {
    Fail("not a Lintrel usage database (it belongs to another program); it is left as it is");
    return std::nullopt;
  }
  if (version > kSchemaVersion) {
    Fail("made by a later Lintrel (schema " + std::to_string(version) + ", this one knows " +
         std::to_string(kSchemaVersion) + "); it is left as it is");
    return std::nullopt;
  }
  return static_cast<int>(version);
}

bool SqliteUsageStore::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  FailWithDatabaseError();
  return false;
}

bool SqliteUsageStore::Migrate(int from) {
  for (int version = from; version < kSchemaVersion; ++version) {
    if (!Execute(kMigrations[version])) return false;
  }
  if (from == kSchemaVersion) return true;
  const std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  return Execute(header.c_str());
}

bool SqliteUsageStore::Write(const std::string& boot,
                             const std::function<void(UsageTransaction&)>& work) {
  if (!Open(true)) return false;
  if (!walSet_) {
    // Kept in the file once set; NORMAL synchronization is safe with the log against a crash
    // of the program, and spares a flush to the disk at every commit.
    Statement mode(db_, "PRAGMA journal_mode = WAL");
    if (mode.Step() != SQLITE_ROW || mode.Text(0) != "wal") {
      Fail(mode.Error().empty() ? "write-ahead logging cannot be used" : mode.Error());
      return false;
    }
    if (!Execute("PRAGMA synchronous = NORMAL")) return false;
    walSet_ = true;
  }
  if (!Execute("BEGIN IMMEDIATE")) return false;
  bool done = false;
  // Another program may have made or changed the file since it was opened: it is looked at
  // again under the lock.
  if (const std::optional<int> version = SchemaVersion(); version && Migrate(*version)) {
    const int64_t utcHour = UtcHourNow(db_);
    {
      SqliteTransaction transaction(db_, boot, utcHour);
      work(transaction);
      const std::string why = transaction.Error();
      done = why.empty();
      if (!done) Fail(why);
    }
    if (done) {
      Statement pruneHours(db_, "DELETE FROM hours WHERE utc_hour < ?1");
      Statement pruneMarks(db_, "DELETE FROM marks WHERE written_hour < ?1");
      done = pruneHours.Bind(1, utcHour - kKeptHours).Run() &&
             pruneMarks.Bind(1, utcHour - kKeptHours).Run();
      if (!done) Fail(pruneHours.Error() + pruneMarks.Error());
    }
    done = done && Execute("COMMIT");
  }
  if (!done && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return done;
}

std::optional<std::vector<UsageTotal>> SqliteUsageStore::Totals(const char* sql, int64_t from) {
  std::error_code error;
  if (db_ == nullptr && !fs::exists(PathOf(path_), error) && !error) {
    return std::vector<UsageTotal>();  // nothing recorded yet
  }
  if (!Open(false)) return std::nullopt;
  Statement totals(db_, sql);
  totals.Bind(1, from);
  std::vector<UsageTotal> found;
  int result = SQLITE_ROW;
  while ((result = totals.Step()) == SQLITE_ROW) {
    found.push_back({{totals.Text(0), totals.Text(1)}, totals.Integer(2),
                     Loaded(totals.Integer(3)), Loaded(totals.Integer(4))});
  }
  if (result != SQLITE_DONE) {
    Fail(totals.Error());
    const std::string why = lastError_;
    // A file that holds nothing yet has no tables to read: it has nothing to show.
    if (SchemaVersion() == 0) return std::vector<UsageTotal>();
    lastError_ = why;
    return std::nullopt;
  }
  return found;
}

std::optional<std::vector<UsageTotal>> SqliteUsageStore::Hours(int64_t fromHour) {
  return Totals(
      "SELECT i.name, i.address, h.utc_hour, h.received, h.sent FROM hours h "
      "JOIN interfaces i ON i.id = h.interface WHERE h.utc_hour >= ?1 "
      "ORDER BY i.name, i.address, h.utc_hour",
      fromHour);
}

std::optional<std::vector<UsageTotal>> SqliteUsageStore::Days(int32_t fromDay) {
  return Totals(
      "SELECT i.name, i.address, d.local_day, d.received, d.sent FROM days d "
      "JOIN interfaces i ON i.id = d.interface WHERE d.local_day >= ?1 "
      "ORDER BY i.name, i.address, d.local_day",
      fromDay);
}

std::unique_ptr<UsageStore> MakeSystemUsageStore(const std::string& path) {
  return std::make_unique<SqliteUsageStore>(path);
}

}  // namespace lintrel
