// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/usage_store.h"

namespace lintrel {

// One interface at one reading, as usage needs it.
struct UsageReading {
  UsageInterface link;
  int32_t index = 0;
  uint64_t received = 0;  // the 64-bit octet counters
  uint64_t sent = 0;
};

// Turns successive readings of the interface table into bytes per interface and hour, each byte
// counted once however many recorders share the store: what a recorder adds is what grew beyond
// the interface's mark in the store (the counters it was last accounted at in this boot, by any
// recorder), and the mark moves with it in the same transaction.
//
// A counter that starts again (a reboot, a link deleted and made again, a driver reset) counts
// from its own start: nothing negative, nothing counted twice. The bytes between two readings go
// to the hour (and local day) of the later one, as the wall clock said when it was read; which
// reading came later is told by the boot's monotonic clock, the same for every recorder, so a
// wall clock set back or forward moves no byte twice. A mark later than that clock shows inside
// the transaction was read in another boot that went by the same name (no recorder of this boot
// can have read the future): the counter then counts from its own start, as after any reboot,
// where waiting for this boot's clock to pass the mark would lose every byte until then.
// Knows no clock and no file.
class UsageAccounting {
 public:
  // A reading made at `monotonicMs` on the boot's monotonic clock, in the UTC hour and the local
  // day the wall clock showed then.
  void Observe(int64_t monotonicMs, int64_t utcHour, int32_t localDay,
               const std::vector<UsageReading>& reading);
  // What was observed since the last flush that succeeded, in one write transaction of `boot`,
  // `monotonicNow` read inside it (after any other recorder's transaction it waited for).
  // False when the store could not take it: it stays for the next flush.
  bool Flush(UsageStore& store, const std::string& boot,
             const std::function<int64_t()>& monotonicNow);
  bool HasPending() const { return !pending_.empty(); }
  // The interfaces whose last reading the recorder keeps.
  size_t InterfacesFollowed() const { return lastSeen_.size(); }

 private:
  // The last reading of an interface within one hour and one counter's life.
  struct Entry {
    int64_t utcHour = 0;
    int32_t localDay = 0;
    UsageMark counters;
    // Set on the first entry of a counter that this recorder saw start again: when it last saw
    // the counter before (a mark older than that belongs to the counter before).
    std::optional<int64_t> startedAfterMs;
    // The recorder's first reading of the interface: kept on its own, since a store that is new
    // starts at it.
    bool firstSeen = false;
  };
  static void Account(UsageTransaction& store, bool storeIsNew, int64_t nowMs,
                      const UsageInterface& link, const std::vector<Entry>& entries);

  std::map<UsageInterface, std::vector<Entry>> pending_;
  std::map<UsageInterface, UsageMark> lastSeen_;
  int64_t lastReadingMs_ = 0;  // when the last reading observed was made
};

}  // namespace lintrel
