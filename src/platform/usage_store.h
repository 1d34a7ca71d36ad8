// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lintrel {

// An interface as usage knows it across runs and boots: indexes change, a name and a hardware
// address seldom do together.
struct UsageInterface {
  std::string name;
  std::string address;  // "02-0A-00-05-FF-10", empty for a link without one
  friend bool operator==(const UsageInterface&, const UsageInterface&) = default;
  friend auto operator<=>(const UsageInterface&, const UsageInterface&) = default;
};

// The counters an interface was last accounted at in the current boot, by whichever recorder.
struct UsageMark {
  int32_t index = 0;         // the interface index they belong to
  uint64_t received = 0;     // octets
  uint64_t sent = 0;
  int64_t monotonicMs = 0;   // when they were read, on the boot's monotonic clock
};

// Bytes of one interface in one hour.
struct UsageAmount {
  UsageInterface link;
  int64_t utcHour = 0;  // hours since 1970-01-01 00:00 UTC
  int32_t localDay = 0;  // the local day the hour's bytes were counted in, days since 1970-01-01
  uint64_t received = 0;
  uint64_t sent = 0;
};

// What one write transaction of the usage store offers: reads of the marks as they stand inside
// it, and the changes that become one with its commit.
class UsageTransaction {
 public:
  virtual ~UsageTransaction() = default;
  // The interface's mark of this transaction's boot; none when no recorder accounted it yet.
  virtual std::optional<UsageMark> Mark(const UsageInterface& link) = 0;
  virtual void SetMark(const UsageInterface& link, const UsageMark& mark) = 0;
  // Whether the store has accounted any interface before, in any boot: a new store takes the
  // counters it first sees as its start, not as bytes of the hour it first sees them in.
  virtual bool KnowsAnyInterface() = 0;
  // Adds to the interface's hour and to its local day.
  virtual void Add(const UsageAmount& amount) = 0;
};

// Received and sent bytes of one interface over one period.
struct UsageTotal {
  UsageInterface link;
  int64_t period = 0;  // the hour (hours since 1970 UTC) or the day (days since 1970, local)
  uint64_t received = 0;
  uint64_t sent = 0;
  friend bool operator==(const UsageTotal&, const UsageTotal&) = default;
};

// Where usage is kept across runs: hours and days per interface, and each interface's mark in
// the current boot, shared by every recorder of the user (the window and the terminal's).
class UsageStore {
 public:
  virtual ~UsageStore() = default;
  // Runs `work` in one write transaction of the boot given, which commits when work returns and
  // no change failed; false (LastError says why) when it could not be begun or committed, and
  // then nothing of it was kept.
  virtual bool Write(const std::string& boot,
                     const std::function<void(UsageTransaction&)>& work) = 0;
  // The hours from `fromHour` on (UTC hours since 1970), and the days from `fromDay` on (local
  // days since 1970), of every interface, in order of interface then period.
  virtual std::optional<std::vector<UsageTotal>> Hours(int64_t fromHour) = 0;
  virtual std::optional<std::vector<UsageTotal>> Days(int32_t fromDay) = 0;
  // "<the file>: <why>" for the last failure.
  virtual std::string LastError() = 0;
};

}  // namespace lintrel
