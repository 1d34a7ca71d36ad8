// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/usage_store.h"

namespace lintrel {

struct UsageBytes {
  uint64_t received = 0;
  uint64_t sent = 0;
  friend bool operator==(const UsageBytes&, const UsageBytes&) = default;
};

// What the usage window shows of the chosen interfaces: today, yesterday, this and last
// calendar month, and each of the last 30 days (the oldest first, today last).
struct UsageSummary {
  UsageBytes today, yesterday, thisMonth, lastMonth;
  std::vector<UsageBytes> lastDays;
  friend bool operator==(const UsageSummary&, const UsageSummary&) = default;
};

inline constexpr int kUsageChartDays = 30;

// The first local day (days since 1970) the summary of `today` needs.
int32_t SummaryFirstDay(int32_t today);

UsageSummary SummariseUsage(const std::vector<UsageTotal>& days, int32_t today,
                            const std::function<bool(const UsageInterface&)>& chosen);

}  // namespace lintrel
