// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/usage_store.h"

namespace lintrel::fake {

// Usage kept in memory, with the store's rules: a write transaction commits whole or not at all.
class FakeUsageStore : public UsageStore {
 public:
  bool Write(const std::string& boot,
             const std::function<void(UsageTransaction&)>& work) override;
  std::optional<std::vector<UsageTotal>> Hours(int64_t fromHour) override;
  std::optional<std::vector<UsageTotal>> Days(int32_t fromDay) override;
  std::string LastError() override {
    return failWrites || failReads ? "usage.sqlite: disk I/O error" : "";
  }

  // When set, every write fails and keeps nothing; every read fails.
  bool failWrites = false;
  bool failReads = false;
  int reads = 0;  // of the hours and the days, failed or not

  using Key = std::pair<UsageInterface, int64_t>;  // an interface and its hour or day
  std::map<Key, std::pair<uint64_t, uint64_t>> hours, days;
  std::map<std::pair<std::string, UsageInterface>, UsageMark> marks;  // by boot
};

}  // namespace lintrel::fake
