// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/locale.h"
#include "text/ole_date.h"

namespace lintrel {

// The date-time as the user reads it: the locale's short date, a blank and its long time; the
// date alone at 00:00:00, the time alone on day 0. Where the locale has no form of its own the
// date is written as ISO 8601 ("1899-12-30"), the time in 24 hours ("00:00:00").
std::string GeneralDateTimeText(double oleDate, Locale& locale);

}  // namespace lintrel
