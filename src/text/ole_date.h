// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstdint>

namespace lintrel {

// Day 0 of an OLE Automation date, 30 December 1899 00:00, from which the clock's local seconds
// count too.
inline constexpr std::chrono::sys_days kOleDayZero{std::chrono::year{1899} / std::chrono::December /
                                                   30};

inline constexpr int64_t kSecondsPerDay = 86400;

// 1 January 1970, where Unix time and the usage database's days count from, in days since day 0.
inline constexpr int64_t kUnixEpochOleDay = 25569;
static_assert((std::chrono::sys_days{std::chrono::year{1970} / std::chrono::January / 1} -
               kOleDayZero)
                  .count() == kUnixEpochOleDay);

// The day, in days since 1 January 1970, of a time in the clock's local seconds (since day 0).
int32_t UnixDayOfLocalSeconds(int64_t localSeconds);

// Whether a date lies within the years the date type holds, 100 to 9999: after the day before
// 1 January 100 and before the day after 31 December 9999. A value that is not a number does not.
bool WithinOleDates(double oleDate);

// An OLE Automation date (days since 30 December 1899 00:00, the time of day as the fraction)
// taken apart to the nearest second. A negative date counts its whole days backwards and its
// fraction forwards from the start of that day, as the classic date type does: -1.25 is
// 29 December 1899 at 06:00.
struct OleDateParts {
  int64_t dayNumber;  // days since 30 December 1899 of the date shown
  int year;
  unsigned month, day;
  int hour, minute, second;
};

// A value outside WithinOleDates is day 0.
OleDateParts SplitOleDate(double oleDate);

}  // namespace lintrel
