#include <windows.h>

#include <memory>

#include "platform/clock.h"
#include "platform/system.h"
#include "text/local_seconds.h"

namespace lintrel {

namespace {

class Win32Clock : public Clock {
 public:
  int64_t LocalSeconds() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return LocalSecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                          local.wSecond);
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<Win32Clock>(); }

}  // namespace lintrel
