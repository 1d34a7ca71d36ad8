// SPDX-License-Identifier: MIT
#include <windows.h>

#include <memory>

#include "platform/clock.h"
#include "platform/system.h"
#include "text/local_seconds.h"

namespace lintrel {

namespace {

// The system time that GetLocalTime gives moves on the same clock interrupt as the window
// timers, so a timer armed from its milliseconds wakes once it shows the next second.
class Win32Clock : public Clock {
 public:
  int64_t LocalSeconds() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return LocalSecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                          local.wSecond);
  }

  int MillisecondsIntoSecond() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return local.wMilliseconds;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<Win32Clock>(); }

}  // namespace lintrel
