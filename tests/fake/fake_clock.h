// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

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
  int64_t UnixSeconds() override { return seconds - kUnixEpoch - utcOffsetSeconds; }
  int64_t LocalSecondsAt(int64_t unixSeconds) override {
    return unixSeconds + kUnixEpoch + utcOffsetSeconds;
  }
  std::string BootId() override { return boot; }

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
  // The zone's offset, local time minus UTC, in seconds: the local fields stay as they are set.
  int64_t utcOffsetSeconds = 0;
  std::string boot = "fake-boot";

  // 1970-01-01 00:00 in the local seconds' count from 30 December 1899.
  static constexpr int64_t kUnixEpoch = 25569LL * 86400;
};

}  // namespace lintrel::fake
