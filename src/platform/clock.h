// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace lintrel {

// The time as the monitor's gate and rates need it. Each call reads the clock anew.
class Clock {
 public:
  virtual ~Clock() = default;
  // The local wall-clock time in whole seconds since 30 December 1899 00:00 (local).
  virtual int64_t LocalSeconds() = 0;
  // How far the same clock has run into its current second, 0 to 999 ms: a timer armed for the
  // rest of it wakes as LocalSeconds turns.
  virtual int MillisecondsIntoSecond() = 0;
  // Milliseconds from a fixed but arbitrary start on a clock that only runs forward, at the pace
  // of the timers: the time between two readings, whatever the wall clock was set to meanwhile.
  virtual int64_t MonotonicMilliseconds() = 0;
  // The wall clock in whole seconds since 1970-01-01 00:00 UTC.
  virtual int64_t UnixSeconds() = 0;
  // The local time (as LocalSeconds counts it) that the time zone gives to `unixSeconds`.
  virtual int64_t LocalSecondsAt(int64_t unixSeconds) = 0;
  // Names the boot the monotonic clock counts from: the same text for every process of one boot,
  // another after a restart of the machine.
  virtual std::string BootId() = 0;
};

}  // namespace lintrel
