// SPDX-License-Identifier: MIT
#include "text/ole_date.h"

#include <cmath>

namespace lintrel {
namespace {

// The day numbers of 1 January 100 and 31 December 9999, the ends of the date type.
constexpr int32_t kFirstDay = -657434;
constexpr int32_t kLastDay = 2958465;

}  // namespace

int32_t UnixDayOfLocalSeconds(int64_t localSeconds) {
  const int64_t days = localSeconds / kSecondsPerDay - (localSeconds % kSecondsPerDay < 0 ? 1 : 0);
  return static_cast<int32_t>(days - kUnixEpochOleDay);
}

bool WithinOleDates(double oleDate) { return oleDate > kFirstDay - 1 && oleDate < kLastDay + 1; }

OleDateParts SplitOleDate(double oleDate) {
  using namespace std::chrono;
  if (!WithinOleDates(oleDate)) oleDate = 0.0;
  const double wholeDays = std::trunc(oleDate);
  // Rounding may carry a time just before midnight into the next day.
  const auto seconds = std::llround(std::fabs(oleDate - wholeDays) * kSecondsPerDay);
  const int64_t dayNumber = static_cast<int64_t>(wholeDays) + seconds / kSecondsPerDay;
  const int64_t timeOfDay = seconds % kSecondsPerDay;

  const year_month_day date{kOleDayZero + days{dayNumber}};
  return OleDateParts{
      dayNumber,
      static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()),
      static_cast<unsigned>(date.day()),
      static_cast<int>(timeOfDay / 3600),
      static_cast<int>(timeOfDay / 60 % 60),
      static_cast<int>(timeOfDay % 60),
  };
}

}  // namespace lintrel
