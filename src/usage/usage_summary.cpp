// SPDX-License-Identifier: MIT
#include "usage/usage_summary.h"

#include <algorithm>
#include <chrono>

namespace lintrel {
namespace {

std::chrono::year_month MonthOf(int32_t day) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  return date.year() / date.month();
}

int32_t FirstDayOf(std::chrono::year_month month) {
  return static_cast<int32_t>(
      std::chrono::sys_days{month / std::chrono::day{1}}.time_since_epoch().count());
}

void Add(UsageBytes& to, const UsageTotal& total) {
  to.received += total.received;
  to.sent += total.sent;
}

}  // namespace

int32_t SummaryFirstDay(int32_t today) {
  const int32_t lastMonth = FirstDayOf(MonthOf(today) - std::chrono::months{1});
  return std::min(lastMonth, today - (kUsageChartDays - 1));
}

UsageSummary SummariseUsage(const std::vector<UsageTotal>& days, int32_t today,
                            const std::function<bool(const UsageInterface&)>& chosen) {
  UsageSummary summary;
  summary.lastDays.resize(kUsageChartDays);
  const std::chrono::year_month thisMonth = MonthOf(today);
  const std::chrono::year_month lastMonth = thisMonth - std::chrono::months{1};
  for (const UsageTotal& total : days) {
    if (!chosen(total.link)) continue;
    const auto day = static_cast<int32_t>(total.period);
    if (day == today) Add(summary.today, total);
    if (day == today - 1) Add(summary.yesterday, total);
    const std::chrono::year_month month = MonthOf(day);
    if (month == thisMonth) Add(summary.thisMonth, total);
    if (month == lastMonth) Add(summary.lastMonth, total);
    const int32_t back = today - day;
    if (back >= 0 && back < kUsageChartDays) {
      Add(summary.lastDays[static_cast<size_t>(kUsageChartDays - 1 - back)], total);
    }
  }
  return summary;
}

}  // namespace lintrel
