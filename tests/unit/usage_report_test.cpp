// SPDX-License-Identifier: MIT
// The usage verb's periods, units, table and JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "usage/usage_report.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};
const UsageInterface kLo{"lo", "00-00-00-00-00-00"};
constexpr int64_t kUnixEpoch = 25569LL * 86400;
// 2027-01-31 as days since 1970.
constexpr int64_t kJan31 = 20849;

bool NotLoopback(const UsageInterface& link) { return !(link == kLo); }

TEST(UsageReport, AmountsInBinaryUnitsWithTwoDecimals) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0.00 KiB"},
      {512, "0.50 KiB"},
      {1024, "1.00 KiB"},
      {1048570, "1023.99 KiB"},
      {1048571, "1.00 MiB"},  // 1023.995 KiB rounds to 1024.00: shown in the next unit
      {1536ull << 20, "1.50 GiB"},
      {5ull << 40, "5.00 TiB"},
      {3000ull << 40, "3000.00 TiB"},
      {UINT64_MAX, "16777216.00 TiB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(UsageAmountText(bytes), text) << bytes;
}

TEST(UsageReport, DaysAndMonthsSumTheChosenInterfacesOldestFirst) {
  const std::vector<UsageTotal> totals = {
      {kEth, kJan31, 100, 10},     {kEth, kJan31 + 1, 200, 20}, {kEth, kJan31 + 29, 1, 1},
      {kLo, kJan31, 5000, 5000},   {{"eth0", "02-00-00-00-00-09"}, kJan31, 1, 2},
      {kEth, kJan31 - 31, 7, 7},  // 2026-12-31
      {kEth, kJan31 + 2, 0, 0},
  };
  const auto local = [](int64_t unixSeconds) { return unixSeconds + kUnixEpoch; };
  EXPECT_EQ(UsageRows(totals, UsagePeriods::kDays, NotLoopback, local),
            (std::vector<UsageRow>{{"2026-12-31", 7, 7},
                                   {"2027-01-31", 101, 12},
                                   {"2027-02-01", 200, 20},
                                   {"2027-03-01", 1, 1}}));
  EXPECT_EQ(UsageRows(totals, UsagePeriods::kMonths, NotLoopback, local),
            (std::vector<UsageRow>{{"2026-12", 7, 7}, {"2027-01", 101, 12}, {"2027-02", 200, 20},
                                   {"2027-03", 1, 1}}));
}

TEST(UsageReport, HoursAreShownInTheLocalTimeOfTheirStart) {
  const int64_t hour = kJan31 * 24 + 20;  // 2027-01-31 20:00 UTC
  const std::vector<UsageTotal> totals = {{kEth, hour, 1, 2}, {kEth, hour + 1, 3, 4}};
  const auto india = [](int64_t unixSeconds) { return unixSeconds + kUnixEpoch + 19800; };
  EXPECT_EQ(UsageRows(totals, UsagePeriods::kHours, NotLoopback, india),
            (std::vector<UsageRow>{{"2027-02-01 01:30", 1, 2}, {"2027-02-01 02:30", 3, 4}}));
}

TEST(UsageReport, ATableAsTheTerminalMetersShowIt) {
  EXPECT_EQ(UsageTable("All Interfaces", UsagePeriods::kDays,
                       {{"2027-01-31", 1536, 1ull << 30}, {"2027-02-01", 0, 512}}),
            "All Interfaces, by day\n"
            "day                     received          sent         total\n"
            "2027-01-31              1.50 KiB      1.00 GiB      1.00 GiB\n"
            "2027-02-01              0.00 KiB      0.50 KiB      0.50 KiB\n");
  EXPECT_EQ(UsageTable("eth\x1b]0", UsagePeriods::kMonths, {}),
            "eth\\x1b]0, by month\n"
            "month                   received          sent         total\n"
            "(nothing recorded)\n");
}

TEST(UsageReport, JsonInBytes) {
  EXPECT_EQ(UsageJson("eth0", UsagePeriods::kHours, {{"2027-01-31 14:00", 1, 2}}),
            "{\"interface\":\"eth0\",\"by\":\"hour\",\"periods\":[{\"period\":\"2027-01-31 "
            "14:00\",\"received\":1,\"sent\":2,\"total\":3}]}\n");
  EXPECT_EQ(UsageJson("All Interfaces", UsagePeriods::kDays, {}),
            "{\"interface\":\"All Interfaces\",\"by\":\"day\",\"periods\":[]}\n");
}

}  // namespace
}  // namespace lintrel
