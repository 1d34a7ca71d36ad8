// SPDX-License-Identifier: MIT
#include "fake/fake_usage_store.h"

namespace lintrel::fake {
namespace {

// The changes of one transaction, made on copies that replace the store's at the commit.
class Transaction : public UsageTransaction {
 public:
  Transaction(FakeUsageStore& store, std::string boot)
      : boot_(std::move(boot)), hours(store.hours), days(store.days), marks(store.marks) {}

  std::optional<UsageMark> Mark(const UsageInterface& link) override {
    const auto found = marks.find({boot_, link});
    if (found == marks.end()) return std::nullopt;
    return found->second;
  }
  void SetMark(const UsageInterface& link, const UsageMark& mark) override {
    marks[{boot_, link}] = mark;
  }
  bool KnowsAnyInterface() override { return !marks.empty() || !hours.empty(); }
  void Add(const UsageAmount& amount) override {
    auto& hour = hours[{amount.link, amount.utcHour}];
    hour.first += amount.received;
    hour.second += amount.sent;
    auto& day = days[{amount.link, amount.localDay}];
    day.first += amount.received;
    day.second += amount.sent;
  }

 private:
  std::string boot_;

 public:
  decltype(FakeUsageStore::hours) hours, days;
  decltype(FakeUsageStore::marks) marks;
};

std::vector<UsageTotal> From(const std::map<FakeUsageStore::Key, std::pair<uint64_t, uint64_t>>& kept,
                             int64_t first) {
  std::vector<UsageTotal> totals;
  for (const auto& [key, bytes] : kept) {
    if (key.second >= first) totals.push_back({key.first, key.second, bytes.first, bytes.second});
  }
  return totals;
}

}  // namespace

bool FakeUsageStore::Write(const std::string& boot,
                           const std::function<void(UsageTransaction&)>& work) {
  Transaction transaction(*this, boot);
  work(transaction);
  if (failWrites) return false;
  hours = std::move(transaction.hours);
  days = std::move(transaction.days);
  marks = std::move(transaction.marks);
  return true;
}

std::optional<std::vector<UsageTotal>> FakeUsageStore::Hours(int64_t fromHour) {
  ++reads;
  if (failReads) return std::nullopt;
  return From(hours, fromHour);
}

std::optional<std::vector<UsageTotal>> FakeUsageStore::Days(int32_t fromDay) {
  ++reads;
  if (failReads) return std::nullopt;
  return From(days, fromDay);
}

}  // namespace lintrel::fake
