// SPDX-License-Identifier: MIT
// The recorder between the readings and the store: the clock's moment, writes once a minute,
// a failing store said once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_clock.h"
#include "fake/fake_usage_store.h"
#include "usage/usage_recorder.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};

CInterfaces Reading(uint64_t received, uint64_t sent) {
  CInterfaces reading;
  auto record = std::make_shared<CInterface>();
  // Padded with NULs to the row's 256 units, as the table gives it: usage knows it by "eth0".
  record->InterfaceName(kEth.name + std::string(252, '\0'));
  record->AdapterAddress(kEth.address);
  record->InterfaceIndex(2);
  record->BytesReceived64(received);
  record->BytesSent64(sent);
  record->OctetsAre64Bit(true);
  reading.Add(std::move(record));
  return reading;
}

class UsageRecorderTest : public testing::Test {
 protected:
  uint64_t ReceivedOn(int64_t day) { return store_.days[{kEth, day}].first; }
  void SetUp() override {
    // The store has recorded before, so the first reading's counters count from 0.
    store_.marks[{"boot-0", {"wlan0", ""}}] = UsageMark{};
    // 2027-01-01 00:30 local, an hour ahead of UTC: 2026-12-31 23:30 UTC.
    clock_.utcOffsetSeconds = 3600;
    clock_.seconds = fake::FakeClock::kUnixEpoch + kLocalMidnight + 1800;
  }
  // 2027-01-01 00:00 as seconds since 1970.
  static constexpr int64_t kLocalMidnight = 20819LL * 86400;
  fake::FakeClock clock_;
  fake::FakeUsageStore store_;
  UsageRecorder recorder_{store_, clock_};
};

TEST_F(UsageRecorderTest, BytesGoToTheUtcHourAndTheLocalDayOfTheirReading) {
  recorder_.Observe(Reading(100, 10));
  ASSERT_TRUE(recorder_.Flush());
  const int64_t utcHour = (kLocalMidnight - 1800) / 3600;
  EXPECT_EQ((store_.hours[{kEth, utcHour}]), (std::pair<uint64_t, uint64_t>{100, 10}));
  EXPECT_EQ((store_.days[{kEth, 20819}]), (std::pair<uint64_t, uint64_t>{100, 10}));
  EXPECT_EQ(store_.marks.at({"fake-boot", kEth}).received, 100u);
}

TEST_F(UsageRecorderTest, WritesAtMostOnceAMinuteAndAtEveryWayOut) {
  recorder_.Observe(Reading(100, 10));
  for (int second = 1; second < 60; ++second) {
    clock_.Run(1000);
    recorder_.Observe(Reading(100 + second, 10));
    recorder_.FlushIfDue();
    ASSERT_TRUE(store_.hours.empty()) << "written after " << second << " s";
  }
  clock_.Run(1000);
  recorder_.Observe(Reading(200, 20));
  recorder_.FlushIfDue();
  EXPECT_EQ(ReceivedOn(20819), 200u);

  clock_.Run(1000);
  recorder_.Observe(Reading(250, 20));
  recorder_.FlushIfDue();
  EXPECT_EQ(ReceivedOn(20819), 200u);
  EXPECT_TRUE(recorder_.Flush());
  EXPECT_EQ(ReceivedOn(20819), 250u);
}

TEST_F(UsageRecorderTest, AFailingStoreIsSaidOnceUntilItWritesAgain) {
  store_.failWrites = true;
  recorder_.Observe(Reading(100, 10));
  EXPECT_FALSE(recorder_.Flush());
  EXPECT_EQ(recorder_.UnsaidFailure(), "usage.sqlite: disk I/O error");
  EXPECT_EQ(recorder_.UnsaidFailure(), std::nullopt);
  clock_.Run(60'000);
  recorder_.Observe(Reading(150, 10));
  recorder_.FlushIfDue();
  EXPECT_EQ(recorder_.UnsaidFailure(), std::nullopt);

  store_.failWrites = false;
  EXPECT_TRUE(recorder_.Flush());
  EXPECT_EQ(recorder_.UnsaidFailure(), std::nullopt);
  EXPECT_EQ(ReceivedOn(20819), 150u) << "nothing lost while it failed";
  store_.failWrites = true;
  recorder_.Observe(Reading(160, 10));
  EXPECT_FALSE(recorder_.Flush());
  EXPECT_EQ(recorder_.UnsaidFailure(), "usage.sqlite: disk I/O error");
}

// What happens to the machine between two readings, each followed by a write.
enum class Event { kTraffic, kSetClock, kRestart, kReboot, kRebootUnderTheSameName };
struct BootStep {
  Event event;
  int64_t amount = 0;  // bytes received, or the milliseconds the clock is set by
};
struct BootCase {
  const char* what;
  std::vector<BootStep> steps;
  std::map<int64_t, uint64_t> received;  // by UTC hour from the first reading's
};

constexpr int64_t kHourMs = 3'600'000, kDayMs = 24 * kHourMs;

// The wall clock set while the boot stays (then the program started again, naming the boot as
// before), and real reboots: every byte once, in the hour the clock showed as it was counted.
TEST_F(UsageRecorderTest, ABootKeepsItsBytesWhateverTheClockSaysAndARebootCountsAnew) {
  const std::vector<BootCase> cases = {
      {"the clock set back an hour and forward again",
       {{Event::kTraffic, 1000}, {Event::kSetClock, -kHourMs}, {Event::kRestart},
        {Event::kTraffic, 500}, {Event::kSetClock, kHourMs}, {Event::kTraffic, 200}},
       {{0, 1200}, {-1, 500}}},
      {"the clock set forward an hour",
       {{Event::kTraffic, 1000}, {Event::kSetClock, kHourMs}, {Event::kRestart},
        {Event::kTraffic, 300}},
       {{0, 1000}, {1, 300}}},
      {"the clock set back a day",
       {{Event::kTraffic, 1000}, {Event::kSetClock, -kDayMs}, {Event::kRestart},
        {Event::kTraffic, 300}},
       {{0, 1000}, {-24, 300}}},
      {"the clock set forward a day",
       {{Event::kTraffic, 1000}, {Event::kSetClock, kDayMs}, {Event::kRestart},
        {Event::kTraffic, 300}, {Event::kRestart}, {Event::kTraffic, 20}},
       {{0, 1000}, {24, 320}}},
      {"a reboot",
       {{Event::kTraffic, 1000}, {Event::kReboot}, {Event::kTraffic, 400},
        {Event::kTraffic, 100}},
       {{0, 1500}}},
      {"a reboot that goes by the same name as the boot before",
       {{Event::kTraffic, 1000}, {Event::kRebootUnderTheSameName}, {Event::kTraffic, 400},
        {Event::kTraffic, 100}},
       {{0, 1500}}},
  };
  const int64_t firstHour = (kLocalMidnight - 1800) / 3600;
  for (const BootCase& test : cases) {
    fake::FakeClock clock = clock_;
    clock.monotonic = 5 * kHourMs;  // the boot has run for a while
    fake::FakeUsageStore store;
    store.marks[{"boot-0", {"wlan0", ""}}] = UsageMark{};
    auto recorder = std::make_unique<UsageRecorder>(store, clock);
    uint64_t counter = 0;
    const auto readAndWrite = [&] {
      recorder->Observe(Reading(counter, 0));
      ASSERT_TRUE(recorder->Flush()) << test.what;
    };
    readAndWrite();
    for (const BootStep& step : test.steps) {
      clock.Run(20'000);
      switch (step.event) {
        case Event::kTraffic: counter += static_cast<uint64_t>(step.amount); break;
        case Event::kSetClock: clock.Set(step.amount); break;
        case Event::kRestart: recorder = std::make_unique<UsageRecorder>(store, clock); break;
        case Event::kReboot:
        case Event::kRebootUnderTheSameName:
          clock.monotonic = 20'000;
          if (step.event == Event::kReboot) clock.boot += "-next";
          counter = 0;
          recorder = std::make_unique<UsageRecorder>(store, clock);
          break;
      }
      readAndWrite();
    }
    std::map<int64_t, uint64_t> received;
    for (const auto& [key, bytes] : store.hours) received[key.second - firstHour] += bytes.first;
    EXPECT_EQ(received, test.received) << test.what;
  }
}

}  // namespace
}  // namespace lintrel
