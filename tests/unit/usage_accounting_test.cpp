// SPDX-License-Identifier: MIT
// Usage accounting over scripted readings: what lands in the store's hours, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_usage_store.h"
#include "usage/usage_accounting.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};
const UsageInterface kWlan{"wlan0", "02-00-00-00-00-02"};

// One step of a script: a reading by one of two recorders, or a flush of one.
struct Step {
  int recorder = 0;
  bool flush = false;
  std::string boot = "boot-1";
  int64_t monotonicMs = 0;
  int64_t hour = 0;
  int32_t day = 0;
  std::vector<UsageReading> reading;
  bool storeFails = false;  // the flush finds the store failing
};

Step Read(int recorder, int64_t monotonicMs, int64_t hour, int32_t day,
          std::vector<UsageReading> reading) {
  return {recorder, false, "", monotonicMs, hour, day, std::move(reading)};
}
Step Flush(int recorder, std::string boot = "boot-1", bool storeFails = false) {
  return {recorder, true, std::move(boot), 0, 0, 0, {}, storeFails};
}
UsageReading Eth(int32_t index, uint64_t received, uint64_t sent) {
  return {kEth, index, received, sent};
}

using Hours = std::map<std::pair<std::string, int64_t>, std::pair<uint64_t, uint64_t>>;

struct Script {
  const char* what;
  bool storeKnowsInterfaces;  // the store has accounted before (any boot)
  std::vector<Step> steps;
  Hours hours;  // {name, hour} -> {received, sent}
};

Hours Played(const Script& script) {
  fake::FakeUsageStore store;
  // A store that has accounted before knows an interface from an earlier boot.
  if (script.storeKnowsInterfaces) store.marks[{"boot-0", kWlan}] = UsageMark{};
  UsageAccounting recorders[2];
  for (const Step& step : script.steps) {
    UsageAccounting& recorder = recorders[step.recorder];
    if (step.flush) {
      store.failWrites = step.storeFails;
      EXPECT_EQ(recorder.Flush(store, step.boot), !step.storeFails) << script.what;
      store.failWrites = false;
    } else {
      recorder.Observe(step.monotonicMs, step.hour, step.day, step.reading);
    }
  }
  Hours hours;
  for (const auto& [key, bytes] : store.hours) hours[{key.first.name, key.second}] = bytes;
  return hours;
}

TEST(UsageAccounting, EachByteLandsOnceInTheHourItWasCountedIn) {
  const Script scripts[] = {
      {"a new store starts at the counters it first sees",
       false,
       {Read(0, 0, 10, 0, {Eth(2, 5000, 700)}), Read(0, 1000, 10, 0, {Eth(2, 6000, 900)}),
        Flush(0)},
       {{{"eth0", 10}, {1000, 200}}}},
      {"within an hour, flushed twice",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 100, 10)}), Flush(0), Read(0, 60000, 10, 0, {Eth(2, 600, 60)}),
        Flush(0), Read(0, 120000, 10, 0, {Eth(2, 700, 70)}), Flush(0)},
       {{{"eth0", 10}, {700, 70}}}},
      {"across an hour and a local midnight",
       true,
       {Read(0, 0, 23, 0, {Eth(2, 100, 0)}), Read(0, 1000, 23, 0, {Eth(2, 150, 0)}),
        Read(0, 2000, 24, 1, {Eth(2, 400, 0)}), Flush(0)},
       {{{"eth0", 23}, {150, 0}}, {{"eth0", 24}, {250, 0}}}},
      {"a reboot: the new boot's counter counts from its own start",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Flush(0, "boot-1"),
        Read(1, 500, 11, 0, {Eth(2, 300, 0)}), Flush(1, "boot-2")},
       {{{"eth0", 10}, {1000, 0}}, {{"eth0", 11}, {300, 0}}}},
      {"a link deleted and made again: a new index, counting from 0",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Flush(0), Read(0, 1000, 10, 0, {Eth(7, 2000, 0)}),
        Flush(0)},
       {{{"eth0", 10}, {3000, 0}}}},
      {"a driver reset: the same index, a counter that dropped",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 500)}), Read(0, 1000, 10, 0, {Eth(2, 40, 5)}),
        Read(0, 2000, 10, 0, {Eth(2, 90, 15)}), Flush(0)},
       {{{"eth0", 10}, {1090, 515}}}},
      {"two recorders reading the same counter add each byte once",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 100, 0)}), Read(1, 500, 10, 0, {Eth(2, 150, 0)}),
        Read(0, 1000, 10, 0, {Eth(2, 200, 0)}), Flush(0), Read(1, 1500, 10, 0, {Eth(2, 260, 0)}),
        Flush(1), Read(0, 2000, 11, 0, {Eth(2, 300, 0)}), Flush(0)},
       {{{"eth0", 10}, {260, 0}}, {{"eth0", 11}, {40, 0}}}},
      {"a recorder whose readings another has already passed adds nothing",
       true,
       {Read(1, 500, 10, 0, {Eth(2, 150, 0)}), Read(0, 1000, 10, 0, {Eth(2, 200, 0)}), Flush(0),
        Flush(1)},
       {{{"eth0", 10}, {200, 0}}}},
      {"two recorders across a reset, in either order",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Read(1, 100, 10, 0, {Eth(2, 1010, 0)}), Flush(0),
        Flush(1), Read(0, 2000, 10, 0, {Eth(2, 50, 0)}), Read(1, 2100, 10, 0, {Eth(2, 60, 0)}),
        Flush(1), Flush(0), Read(0, 3000, 10, 0, {Eth(2, 80, 0)}), Flush(0)},
       {{{"eth0", 10}, {1090, 0}}}},
      {"the wall clock set back an hour and forward again: bytes follow the hour shown",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 100, 0)}), Read(0, 1000, 9, 0, {Eth(2, 150, 0)}),
        Read(0, 2000, 10, 0, {Eth(2, 170, 0)}), Read(0, 3000, 11, 0, {Eth(2, 200, 0)}),
        Flush(0)},
       {{{"eth0", 9}, {50, 0}}, {{"eth0", 10}, {120, 0}}, {{"eth0", 11}, {30, 0}}}},
      {"a reading without the interface, and a flush the store refused, lose nothing",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 100, 0)}), Read(0, 1000, 10, 0, {}), Flush(0, "boot-1", true),
        Read(0, 2000, 10, 0, {Eth(2, 180, 0)}), Flush(0)},
       {{{"eth0", 10}, {180, 0}}}},
  };
  for (const Script& script : scripts) EXPECT_EQ(Played(script), script.hours) << script.what;
}

// A change of time zone moves the local day while the UTC hour runs on: each part of the hour's
// bytes goes to the day it was counted in.
TEST(UsageAccounting, ATimeZoneChangeSplitsAnHourBetweenTheLocalDays) {
  fake::FakeUsageStore store;
  store.marks[{"boot-0", kWlan}] = UsageMark{};
  UsageAccounting recorder;
  recorder.Observe(0, 100, 5, {Eth(2, 0, 0)});
  recorder.Observe(1000, 100, 5, {Eth(2, 40, 4)});
  recorder.Observe(2000, 100, 4, {Eth(2, 100, 10)});  // the clock's zone moved back past midnight
  ASSERT_TRUE(recorder.Flush(store, "boot-1"));
  EXPECT_EQ((store.hours[{kEth, 100}]), (std::pair<uint64_t, uint64_t>{100, 10}));
  EXPECT_EQ((store.days[{kEth, 5}]), (std::pair<uint64_t, uint64_t>{40, 4}));
  EXPECT_EQ((store.days[{kEth, 4}]), (std::pair<uint64_t, uint64_t>{60, 6}));
  EXPECT_FALSE(recorder.HasPending());
}

}  // namespace
}  // namespace lintrel
