// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/usage_store.h"

namespace lintrel {

enum class UsagePeriods { kHours, kDays, kMonths };

// The bytes of the chosen interfaces in one period, named as the local calendar shows it:
// "2027-01-31 14:00" (the hour's start), "2027-01-31", "2027-01".
struct UsageRow {
  std::string period;
  uint64_t received = 0;
  uint64_t sent = 0;
  friend bool operator==(const UsageRow&, const UsageRow&) = default;
};

// Sums the totals of the chosen interfaces by period, oldest first: hours from the store's
// hours (each placed by `localSecondsAt`, the clock's local time of a UTC moment), days and
// months from its days. A period without bytes has no row.
std::vector<UsageRow> UsageRows(const std::vector<UsageTotal>& totals, UsagePeriods periods,
                                const std::function<bool(const UsageInterface&)>& chosen,
                                const std::function<int64_t(int64_t)>& localSecondsAt);

// Bytes in binary units with two decimals: "0.50 KiB", "1.00 MiB", up to TiB.
std::string UsageAmountText(uint64_t bytes);

// The table a terminal shows: a title line ("All Interfaces, by day"), a heading, and a line
// per period with received, sent and total in readable units.
std::string UsageTable(const std::string& title, UsagePeriods periods,
                       const std::vector<UsageRow>& rows);

// The same as one JSON object, amounts in bytes:
// {"interface":"eth0","by":"day","periods":[{"period":"2027-01-31","received":1,"sent":2,"total":3}]}
std::string UsageJson(const std::string& title, UsagePeriods periods,
                      const std::vector<UsageRow>& rows);

}  // namespace lintrel
