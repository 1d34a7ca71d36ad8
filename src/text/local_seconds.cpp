// SPDX-License-Identifier: MIT
#include "text/local_seconds.h"

#include <chrono>

#include "text/ole_date.h"

namespace lintrel {

int64_t LocalSecondsOf(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                            std::chrono::day{day}};
  const int64_t days = (sys_days{date} - kOleDayZero).count();
  return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

}  // namespace lintrel
