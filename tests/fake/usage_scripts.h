// SPDX-License-Identifier: MIT
// Scripted readings for usage accounting, and what they must leave in any usage store: one
// table that the unit tests play against the in-memory store and the system tests against it
// and the SQLite file.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/usage_store.h"
#include "usage/usage_accounting.h"

namespace lintrel::fake {

// One step of a script: a reading by one of two recorders, or a flush of one.
struct UsageStep {
  int recorder = 0;
  bool flush = false;
  std::string boot = "boot-1";
  // A reading's moment on the boot's monotonic clock; a flush's, where it is set (by default
  // the latest reading's of either recorder).
  int64_t monotonicMs = 0;
  int64_t hour = 0;  // from the script's first hour
  int32_t day = 0;   // from its first day
  std::vector<UsageReading> reading;
  bool storeFails = false;  // the flush finds the store failing
};

// {name, hour from the first} -> {received, sent}
using UsageHours = std::map<std::pair<std::string, int64_t>, std::pair<uint64_t, uint64_t>>;

struct UsageScript {
  const char* what;
  bool storeKnowsInterfaces;  // the store has accounted before (any boot)
  std::vector<UsageStep> steps;
  UsageHours hours;
};

const std::vector<UsageScript>& UsageScripts();

struct PlayedUsage {
  UsageHours hours;
  std::vector<std::string> problems;  // writes that failed or succeeded against the script
};

// Plays a script with recorder 0 writing to `first` and recorder 1 to `second` (the same store,
// or two opened on the same file), its hours and days counted from firstHour and firstDay;
// gives what `result` holds afterwards, counted from them again.
PlayedUsage PlayUsageScript(const UsageScript& script, UsageStore& first, UsageStore& second,
                            UsageStore& result, int64_t firstHour = 0, int32_t firstDay = 0);

}  // namespace lintrel::fake
