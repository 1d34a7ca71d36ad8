// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace lintrel {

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
};

}  // namespace lintrel
