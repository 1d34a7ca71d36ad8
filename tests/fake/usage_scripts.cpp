// SPDX-License-Identifier: MIT
#include "fake/usage_scripts.h"

#include <algorithm>
#include <limits>

namespace lintrel::fake {
namespace {

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};
const UsageInterface kWlan{"wlan0", "02-00-00-00-00-02"};

UsageStep Read(int recorder, int64_t monotonicMs, int64_t hour, int32_t day,
               std::vector<UsageReading> reading) {
  return {recorder, false, "", monotonicMs, hour, day, std::move(reading)};
}
constexpr int64_t kLatestReading = -1;
UsageStep Flush(int recorder, std::string boot = "boot-1", bool storeFails = false,
                int64_t monotonicMs = kLatestReading) {
  return {recorder, true, std::move(boot), monotonicMs, 0, 0, {}, storeFails};
}
UsageReading Eth(int32_t index, uint64_t received, uint64_t sent) {
  return {kEth, index, received, sent};
}

// A store that refuses every write while `failing` is set, as a full disk or a locked file.
class RefusingStore final : public UsageStore {
 public:
  explicit RefusingStore(UsageStore& store) : store_(store) {}
  bool Write(const std::string& boot,
             const std::function<void(UsageTransaction&)>& work) override {
    return !failing && store_.Write(boot, work);
  }
  std::optional<std::vector<UsageTotal>> Hours(int64_t fromHour) override {
    return store_.Hours(fromHour);
  }
  std::optional<std::vector<UsageTotal>> Days(int32_t fromDay) override {
    return store_.Days(fromDay);
  }
  std::string LastError() override { return store_.LastError(); }
  bool failing = false;

 private:
  UsageStore& store_;
};

}  // namespace

const std::vector<UsageScript>& UsageScripts() {
  static const std::vector<UsageScript> scripts = {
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
      {"a reboot under the same boot's name: its marks lie ahead of the new boot's clock",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Read(0, 600000, 10, 0, {Eth(2, 9000, 0)}),
        Flush(0), Read(1, 500, 11, 0, {Eth(2, 300, 0)}), Flush(1, "boot-1", false, 30000),
        Read(1, 60000, 11, 0, {Eth(2, 800, 0)}), Flush(1, "boot-1", false, 60000)},
       {{{"eth0", 10}, {9000, 0}}, {{"eth0", 11}, {800, 0}}}},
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
      // A link that went is no longer followed once it was flushed; coming back, it is told
      // from its mark in the store.
      {"a link gone at a flush and made again: a new index, counting from 0",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Flush(0), Read(0, 1000, 10, 0, {}), Flush(0),
        Read(0, 2000, 10, 0, {Eth(7, 300, 0)}), Flush(0)},
       {{{"eth0", 10}, {1300, 0}}}},
      {"a link gone at a flush and back with its counter gone on",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Flush(0), Read(0, 1000, 10, 0, {}), Flush(0),
        Read(0, 2000, 10, 0, {Eth(2, 1500, 0)}), Flush(0)},
       {{{"eth0", 10}, {1500, 0}}}},
      {"a link gone at a flush and back after a driver reset",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 1000, 0)}), Flush(0), Read(0, 1000, 10, 0, {}), Flush(0),
        Read(0, 2000, 10, 0, {Eth(2, 40, 0)}), Flush(0)},
       {{{"eth0", 10}, {1040, 0}}}},
      {"a reading without the interface, and a flush the store refused, lose nothing",
       true,
       {Read(0, 0, 10, 0, {Eth(2, 100, 0)}), Read(0, 1000, 10, 0, {}), Flush(0, "boot-1", true),
        Read(0, 2000, 10, 0, {Eth(2, 180, 0)}), Flush(0)},
       {{{"eth0", 10}, {180, 0}}}},
  };
  return scripts;
}

PlayedUsage PlayUsageScript(const UsageScript& script, UsageStore& first, UsageStore& second,
                            UsageStore& result, int64_t firstHour, int32_t firstDay) {
  PlayedUsage played;
  // A store that has accounted before knows an interface from an earlier boot.
  if (script.storeKnowsInterfaces &&
      !first.Write("boot-0", [](UsageTransaction& transaction) {
        transaction.SetMark(kWlan, UsageMark{});
      })) {
    played.problems.push_back("the first write failed: " + first.LastError());
  }
  RefusingStore stores[2] = {RefusingStore(first), RefusingStore(second)};
  UsageAccounting recorders[2];
  int64_t latestReadingMs = 0;
  for (const UsageStep& step : script.steps) {
    UsageAccounting& recorder = recorders[step.recorder];
    if (step.flush) {
      RefusingStore& store = stores[step.recorder];
      store.failing = step.storeFails;
      const int64_t nowMs = step.monotonicMs == kLatestReading ? latestReadingMs : step.monotonicMs;
      if (recorder.Flush(store, step.boot, [nowMs] { return nowMs; }) == step.storeFails) {
        played.problems.push_back(step.storeFails ? "a refused flush succeeded"
                                                  : "a flush failed: " + store.LastError());
      }
      store.failing = false;
    } else {
      latestReadingMs = std::max(latestReadingMs, step.monotonicMs);
      recorder.Observe(step.monotonicMs, firstHour + step.hour, firstDay + step.day,
                       step.reading);
    }
  }
  const auto kept = result.Hours(std::numeric_limits<int64_t>::min());
  if (!kept) played.problems.push_back("the hours could not be read: " + result.LastError());
  for (const UsageTotal& total : kept.value_or(std::vector<UsageTotal>())) {
    played.hours[{total.link.name, total.period - firstHour}] = {total.received, total.sent};
  }
  return played;
}

}  // namespace lintrel::fake
