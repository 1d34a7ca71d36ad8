// SPDX-License-Identifier: MIT
#include "text/date_time_text.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace lintrel {
namespace {

// 1 January 100 and the day after 31 December 9999, the ends of the date type.
constexpr double kBeforeFirstDay = -657435.0;
constexpr double kAfterLastDay = 2958466.0;

constexpr int64_t kSecondsPerDay = 86400;

// ISO 8601 is the one short date no reader takes for another day.
std::string FixedShortDate(const OleDateParts& parts) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", parts.year, parts.month, parts.day);
  return text;
}

std::string FixedLongTime(const OleDateParts& parts) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
  return text;
}

}  // namespace

OleDateParts SplitOleDate(double oleDate) {
  using namespace std::chrono;
  if (!(oleDate > kBeforeFirstDay && oleDate < kAfterLastDay)) oleDate = 0.0;
  const double wholeDays = std::trunc(oleDate);
  // Rounding may carry a time just before midnight into the next day.
  const auto seconds = std::llround(std::fabs(oleDate - wholeDays) * kSecondsPerDay);
  const int64_t dayNumber = static_cast<int64_t>(wholeDays) + seconds / kSecondsPerDay;
  const int64_t timeOfDay = seconds % kSecondsPerDay;

  constexpr sys_days kDayZero = sys_days{year{1899} / December / 30};
  const year_month_day date{kDayZero + days{dayNumber}};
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

std::string GeneralDateTimeText(double oleDate, Locale& locale) {
  const OleDateParts parts = SplitOleDate(oleDate);
  auto date = [&] {
    std::string text = locale.ShortDate(parts.year, parts.month, parts.day);
    return text.empty() ? FixedShortDate(parts) : text;
  };
  auto time = [&] {
    std::string text = locale.LongTime(parts.hour, parts.minute, parts.second);
    return text.empty() ? FixedLongTime(parts) : text;
  };
  if (parts.dayNumber == 0) return time();
  if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) return date();
  return date() + " " + time();
}

}  // namespace lintrel
