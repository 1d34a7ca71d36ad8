#include <chrono>
#include <ctime>
#include <memory>

#include "platform/clock.h"
#include "platform/system.h"

namespace lintrel {

namespace {

class LinuxClock : public Clock {
 public:
  // The local calendar fields counted as days and seconds: no zone rule is applied to them again.
  int64_t LocalSeconds() override {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) gmtime_r(&now, &local);
    const year_month_day date{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    constexpr sys_days kZero = sys_days{year{1899} / December / 30};
    const int64_t days = (sys_days{date} - kZero).count();
    return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<LinuxClock>(); }

}  // namespace lintrel
