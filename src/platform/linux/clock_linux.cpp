#include <ctime>
#include <memory>

#include "platform/clock.h"
#include "platform/system.h"
#include "text/local_seconds.h"

namespace lintrel {

namespace {

class LinuxClock : public Clock {
 public:
  // The local calendar fields counted as days and seconds: no zone rule is applied to them again.
  int64_t LocalSeconds() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) gmtime_r(&now, &local);
    return LocalSecondsOf(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                          local.tm_sec);
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<LinuxClock>(); }

}  // namespace lintrel
