#include <windows.h>

#include <chrono>
#include <memory>

#include "platform/clock.h"
#include "platform/system.h"

namespace lintrel {

namespace {

class Win32Clock : public Clock {
 public:
  int64_t LocalSeconds() override {
    using namespace std::chrono;
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const year_month_day date{year{local.wYear}, month{local.wMonth}, day{local.wDay}};
    constexpr sys_days kZero = sys_days{year{1899} / December / 30};
    const int64_t days = (sys_days{date} - kZero).count();
    return days * 86400 + local.wHour * 3600 + local.wMinute * 60 + local.wSecond;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<Win32Clock>(); }

}  // namespace lintrel
