// SPDX-License-Identifier: MIT
#include "usage/usage_report.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "stats/interfaces_report.h"
#include "text/ole_date.h"

namespace lintrel {
namespace {

std::chrono::year_month_day DateOf(int64_t daysSince1970) {
  return std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{daysSince1970}}};
}

std::string Digits(long value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') +
         text;
}

std::string DayText(int64_t daysSince1970) {
  const auto date = DateOf(daysSince1970);
  return Digits(static_cast<int>(date.year()), 4) + "-" +
         Digits(static_cast<long>(static_cast<unsigned>(date.month())), 2) + "-" +
         Digits(static_cast<long>(static_cast<unsigned>(date.day())), 2);
}

std::string PeriodText(const UsageTotal& total, UsagePeriods periods,
                       const std::function<int64_t(int64_t)>& localSecondsAt) {
  switch (periods) {
    case UsagePeriods::kHours: {
      const int64_t local = localSecondsAt(total.period * 3600);
      const int64_t day = local / kSecondsPerDay - kUnixEpochOleDay;
      const int64_t secondOfDay = local % kSecondsPerDay;
      return DayText(day) + " " + Digits(static_cast<long>(secondOfDay / 3600), 2) + ":" +
             Digits(static_cast<long>(secondOfDay / 60 % 60), 2);
    }
    case UsagePeriods::kDays:
      return DayText(total.period);
    case UsagePeriods::kMonths:
      return DayText(total.period).substr(0, 7);
  }
  return {};
}

const char* PeriodName(UsagePeriods periods) {
  switch (periods) {
    case UsagePeriods::kHours: return "hour";
    case UsagePeriods::kDays: return "day";
    case UsagePeriods::kMonths: return "month";
  }
  return "";
}

std::string Padded(const std::string& text, size_t width, bool right) {
  const std::string blanks(text.size() < width ? width - text.size() : 0, ' ');
  return right ? blanks + text : text + blanks;
}

}  // namespace

std::vector<UsageRow> UsageRows(const std::vector<UsageTotal>& totals, UsagePeriods periods,
                                const std::function<bool(const UsageInterface&)>& chosen,
                                const std::function<int64_t(int64_t)>& localSecondsAt) {
  // By the period's start, so that the rows come oldest first; the text, once per period.
  std::map<int64_t, UsageRow> byPeriod;
  for (const UsageTotal& total : totals) {
    if (!chosen(total.link) || (total.received == 0 && total.sent == 0)) continue;
    int64_t key = total.period;
    if (periods == UsagePeriods::kMonths) {
      const auto date = DateOf(total.period);
      key = static_cast<int>(date.year()) * 12 + static_cast<unsigned>(date.month());
    }
    UsageRow& row = byPeriod[key];
    if (row.period.empty()) row.period = PeriodText(total, periods, localSecondsAt);
    row.received += total.received;
    row.sent += total.sent;
  }
  std::vector<UsageRow> rows;
  rows.reserve(byPeriod.size());
  for (auto& [key, row] : byPeriod) rows.push_back(std::move(row));
  return rows;
}

std::string UsageAmountText(uint64_t bytes) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  long double value = static_cast<long double>(bytes) / 1024;
  size_t unit = 0;
  // A value that rounds to 1024.00 of a unit shows as 1.00 of the next.
  while (unit + 1 < std::size(kUnits) && std::round(value * 100) >= 1024 * 100) {
    value /= 1024;
    ++unit;
  }
  const auto hundredths = static_cast<uint64_t>(std::round(value * 100));
  return std::to_string(hundredths / 100) + "." + Digits(static_cast<long>(hundredths % 100), 2) +
         " " + kUnits[unit];
}

std::string UsageTable(const std::string& title, UsagePeriods periods,
                       const std::vector<UsageRow>& rows) {
  constexpr size_t kPeriodWidth = 18, kAmountWidth = 14;
  std::string text = TerminalText(title) + ", by " + PeriodName(periods) + "\n";
  text += Padded(PeriodName(periods), kPeriodWidth, false) +
          Padded("received", kAmountWidth, true) + Padded("sent", kAmountWidth, true) +
          Padded("total", kAmountWidth, true) + "\n";
  if (rows.empty()) return text + "(nothing recorded)\n";
  for (const UsageRow& row : rows) {
    text += Padded(row.period, kPeriodWidth, false) +
            Padded(UsageAmountText(row.received), kAmountWidth, true) +
            Padded(UsageAmountText(row.sent), kAmountWidth, true) +
            Padded(UsageAmountText(row.received + row.sent), kAmountWidth, true) + "\n";
  }
  return text;
}

std::string UsageJson(const std::string& title, UsagePeriods periods,
                      const std::vector<UsageRow>& rows) {
  std::string text = "{\"interface\":" + JsonString(title) + ",\"by\":\"" +
                     PeriodName(periods) + "\",\"periods\":[";
  for (size_t i = 0; i < rows.size(); ++i) {
    const UsageRow& row = rows[i];
    if (i > 0) text += ',';
    text += "{\"period\":" + JsonString(row.period) +
            ",\"received\":" + std::to_string(row.received) +
            ",\"sent\":" + std::to_string(row.sent) +
            ",\"total\":" + std::to_string(row.received + row.sent) + "}";
  }
  return text + "]}\n";
}

}  // namespace lintrel
