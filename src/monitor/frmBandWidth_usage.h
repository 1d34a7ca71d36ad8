// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/usage_store.h"
#include "stats/CIpHelper.h"
#include "usage/usage_recorder.h"

namespace lintrel {

// The monitor window's recording of usage: each tick's reading goes to it, what it adds up to
// is written once a minute and at the program's way out. A store that refuses never stops the
// window: its cause is said once on standard error.
class MonitorUsageRecording {
 public:
  enum class Write { kNone, kWritten, kRefused };

  MonitorUsageRecording(UsageStore& store, Clock& clock) : recorder_(store, clock) {}
  // Whether the tick wrote to the store, and whether the store took it.
  Write Tick(const CInterfaces& reading, bool readingFailed);
  // The bytes since the last tick count too: `helper` reads them, when the window has one.
  void WayOut(CIpHelper* helper);

 private:
  void SayFailure();
  UsageRecorder recorder_;
};

// Today's bytes of the chosen entry for the tray's tip, fresh each second without a read of the
// store each second: the store's day, read again when the entry or the day changes and after
// each write the window made (which holds every byte up to its reading), and in between what the
// window's ticks counted. None from a read that failed or a write the store refused (the store
// would not hold these bytes) until the next read.
class TodayOfEntry {
 public:
  // One processed tick of `day`: `moved` the bytes the tick counted, `read()` the store's figure.
  template <typename Read>
  std::optional<uint64_t> Tick(int32_t day, bool entryChanged, MonitorUsageRecording::Write write,
                               uint64_t moved, Read read) {
    if (entryChanged || day != day_ || write == MonitorUsageRecording::Write::kWritten) {
      day_ = day;
      bytes_ = read();
    } else if (write == MonitorUsageRecording::Write::kRefused) {
      bytes_.reset();
    } else if (bytes_) {
      *bytes_ += moved;
    }
    return bytes_;
  }

 private:
  std::optional<int32_t> day_;  // the day the store was last read for
  std::optional<uint64_t> bytes_;
};

}  // namespace lintrel
