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

  // The performance counter, to the millisecond: GetTickCount64 moves in steps of the clock
  // interrupt (about 16 ms), a large part of the few milliseconds two readings can lie apart.
  int64_t MonotonicMilliseconds() override {
    LARGE_INTEGER counter{}, frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // In two parts, so that a counter of many days at a high frequency does not overflow.
    const int64_t ticks = counter.QuadPart, perSecond = frequency.QuadPart;
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<Win32Clock>(); }

}  // namespace lintrel
