// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace lintrel {

// When the eight figures are sampled and when their tops go back to 0: the rules the monitor
// window's timers and the terminal view's loop both follow.

// How long after the turn of a second a tick wakes: enough that a timer that keeps its time to
// the millisecond finds the clock already showing the new second.
inline constexpr int kPastTheTurnMs = 2;

// The tops are cleared this long after they last rose, and again each time as long after that.
inline constexpr int kTopsResetMs = 20000;

// One sample a second: a tick samples only once the clock shows another second than at the last
// sample. A clock set back (the end of summer time, a time server's step) is taken as it stands,
// so the meter goes on at once rather than freezing until the clock is past the last sample.
bool IsNewSecond(int64_t lastSampleSecond, int64_t nowSecond);

// The tops' reset as a deadline on a monotonic clock in milliseconds, for a loop that has no
// timer of its own to restart.
class TopsReset {
 public:
  explicit TopsReset(int64_t nowMs) : dueMs_(nowMs + kTopsResetMs) {}

  // Whether the tops are to be cleared now; the next clearing is then due an interval later.
  bool Due(int64_t nowMs);
  // A top rose: the clearing is due an interval from now.
  void TopRaised(int64_t nowMs) { dueMs_ = nowMs + kTopsResetMs; }

 private:
  int64_t dueMs_;
};

}  // namespace lintrel
