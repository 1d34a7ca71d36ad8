// SPDX-License-Identifier: MIT
// Usage accounting over scripted readings: what lands in the store's hours, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_usage_store.h"
#include "fake/usage_scripts.h"
#include "usage/usage_accounting.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};
const UsageInterface kWlan{"wlan0", "02-00-00-00-00-02"};

UsageReading Eth(int32_t index, uint64_t received, uint64_t sent) {
  return {kEth, index, received, sent};
}

// Both recorders of a script share the one in-memory store.
TEST(UsageAccounting, EachByteLandsOnceInTheHourItWasCountedIn) {
  for (const fake::UsageScript& script : fake::UsageScripts()) {
    fake::FakeUsageStore store;
    const fake::PlayedUsage played = fake::PlayUsageScript(script, store, store, store);
    EXPECT_EQ(played.problems, std::vector<std::string>()) << script.what;
    EXPECT_EQ(played.hours, script.hours) << script.what;
  }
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
  ASSERT_TRUE(recorder.Flush(store, "boot-1", [] { return 2000; }));
  EXPECT_EQ((store.hours[{kEth, 100}]), (std::pair<uint64_t, uint64_t>{100, 10}));
  EXPECT_EQ((store.days[{kEth, 5}]), (std::pair<uint64_t, uint64_t>{40, 4}));
  EXPECT_EQ((store.days[{kEth, 4}]), (std::pair<uint64_t, uint64_t>{60, 6}));
  EXPECT_FALSE(recorder.HasPending());
}

// Links that come and go under new names, as containers' do: once flushed, the recorder keeps
// only the interfaces of its last reading, however many it has seen.
TEST(UsageAccounting, AnInterfaceGoneIsNoLongerKeptOnceFlushed) {
  fake::FakeUsageStore store;
  UsageAccounting recorder;
  for (int n = 0; n < 1000; ++n) {
    const UsageInterface link{"veth" + std::to_string(n), "02-00-00-00-00-03"};
    recorder.Observe(n * 1000, 100, 5, {Eth(2, 10, 0), {link, 100 + n, 5, 5}});
    if (n % 60 == 59) {
      ASSERT_TRUE(recorder.Flush(store, "boot-1", [n] { return n * 1000; }));
    }
  }
  EXPECT_EQ(recorder.InterfacesFollowed(), 42u) << "before the flush: each seen since the last";
  ASSERT_TRUE(recorder.Flush(store, "boot-1", [] { return 1000000; }));
  EXPECT_EQ(recorder.InterfacesFollowed(), 2u);
  EXPECT_EQ(store.marks.size(), 1001u) << "every one accounted";
}

}  // namespace
}  // namespace lintrel
