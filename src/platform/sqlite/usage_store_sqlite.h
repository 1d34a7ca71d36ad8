// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "platform/usage_store.h"

struct sqlite3;

namespace lintrel {

// Usage in one SQLite file, shared by every recorder of the user: write-ahead logging, so that
// readers never wait for a writer; a busy timeout, so that two writers take turns; each write
// one IMMEDIATE transaction, so that the marks it reads are the ones it moves.
//
// The file is known as Lintrel's by its application id; its user version is the schema's. A
// file of another program (another application id, or tables of its own), a corrupt one, one
// of a later schema is left as it is, never written, and LastError says why. The file and its
// folder are made at the first write; a read of a missing file finds nothing and makes nothing.
class SqliteUsageStore final : public UsageStore {
 public:
  explicit SqliteUsageStore(std::string path);
  ~SqliteUsageStore() override;
  SqliteUsageStore(const SqliteUsageStore&) = delete;
  SqliteUsageStore& operator=(const SqliteUsageStore&) = delete;

  bool Write(const std::string& boot,
             const std::function<void(UsageTransaction&)>& work) override;
  std::optional<std::vector<UsageTotal>> Hours(int64_t fromHour) override;
  std::optional<std::vector<UsageTotal>> Days(int32_t fromDay) override;
  std::string LastError() override { return lastError_; }

 private:
  bool Open(bool create);
  // The schema version of the open file, 0 for one that holds nothing yet; none (LastError
  // says why) for a file that is not Lintrel's or cannot be read.
  std::optional<int> SchemaVersion();
  bool Migrate(int from);
  bool Execute(const char* sql);
  std::optional<std::vector<UsageTotal>> Totals(const char* sql, int64_t from);
  // Says why the last call failed, after the file's name.
  void Fail(const std::string& why);
  void FailWithDatabaseError();

  std::string path_;
  sqlite3* db_ = nullptr;
  bool walSet_ = false;
  std::string lastError_;
};

}  // namespace lintrel
