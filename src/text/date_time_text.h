// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "platform/locale.h"

namespace lintrel {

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

// A value that is not a number, or lies outside the date type's years 100 to 9999, is day 0.
OleDateParts SplitOleDate(double oleDate);

// The date-time as the user reads it: the locale's short date, a blank and its long time; the
// date alone at 00:00:00, the time alone on day 0. Where the locale has no form of its own the
// date is written as ISO 8601 ("1899-12-30"), the time in 24 hours ("00:00:00").
std::string GeneralDateTimeText(double oleDate, Locale& locale);

}  // namespace lintrel
