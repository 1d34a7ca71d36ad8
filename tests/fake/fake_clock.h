// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace lintrel::fake {

// A clock that shows whatever a test sets. Run moves the wall clock and the monotonic one
// together, as time passing does; setting the wall clock's fields alone is the user or a time
// server setting the clock.
class FakeClock : public Clock {
 public:
  int64_t LocalSeconds() override { return seconds; }
  int MillisecondsIntoSecond() override { return milliseconds; }
  int64_t MonotonicMilliseconds() override { return monotonic; }

  // Time passes: ms of 0 or more.
  void Run(int64_t ms) {
    monotonic += ms;
    Set(ms);
  }
  // The wall clock alone is set on (or back, for a negative amount) by ms.
  void Set(int64_t ms) {
    const int64_t total = milliseconds + ms;
    const int64_t wholeSeconds = total >= 0 ? total / 1000 : (total - 999) / 1000;
    seconds += wholeSeconds;
    milliseconds = static_cast<int>(total - wholeSeconds * 1000);
  }

  int64_t seconds = 0;
  int milliseconds = 0;  // into the current second, 0 to 999
  int64_t monotonic = 0;
};

}  // namespace lintrel::fake
