// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/usage_store.h"
#include "stats/CInterfaces.h"
#include "usage/usage_accounting.h"

namespace lintrel {

// The interface a record stands for, as usage knows it: its name (up to its NUL, as the row
// pads it) and its hardware address.
UsageInterface UsageInterfaceOf(const CInterface& record);

// The local day the clock shows, as days since 1970-01-01.
int32_t LocalDayNow(Clock& clock);

// What a program that records usage does with its readings: each goes to the accounting with
// the clock's moment, and what they add up to reaches the store at most once a minute, and at
// every way out, so that a crash loses at most the last minute.
class UsageRecorder {
 public:
  UsageRecorder(UsageStore& store, Clock& clock) : store_(store), clock_(clock) {}

  // A reading of the interface table that did not fail, taken just now.
  void Observe(const CInterfaces& reading);
  // Writes what was observed when a minute has passed since the last write was tried: whether
  // the store took it, or none when no write was due.
  std::optional<bool> FlushIfDue();
  // Writes what was observed now; false when the store refused it (it is kept for the next try).
  bool Flush();
  // Why the store refuses the writes, once for each run of failures: none after a write that
  // succeeded, or once the cause has been given.
  std::optional<std::string> UnsaidFailure();

  static constexpr int64_t kFlushIntervalMs = 60'000;

 private:
  UsageStore& store_;
  Clock& clock_;
  UsageAccounting accounting_;
  std::optional<int64_t> lastFlushMs_;
  bool failing_ = false;
  bool failureSaid_ = false;
};

}  // namespace lintrel
