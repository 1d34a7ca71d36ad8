// SPDX-License-Identifier: MIT
#include "text/date_time_text.h"

#include <cstdio>

namespace lintrel {
namespace {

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
