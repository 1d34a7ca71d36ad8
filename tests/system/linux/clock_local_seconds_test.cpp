// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/system.h"

namespace lintrel {
namespace {

// 1 January 1970 is day 25,569 after 30 December 1899.
constexpr int64_t kUnixEpochSeconds = 25569LL * 86400;

// The precise wall clock, which timers are measured against.
timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

class LocalSecondsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone = old != nullptr;
    if (old) oldZone = old;
  }
  void TearDown() override {
    if (hadZone) {
      setenv("TZ", oldZone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  std::string oldZone;
  bool hadZone = false;
};

TEST_F(LocalSecondsTest, CountsTheLocalWallClockFromTheZeroDate) {
  const struct {
    const char* zone;
    int64_t offsetSeconds;  // local time minus UTC
  } cases[] = {
      {"UTC0", 0},
      {"<-05>5", -5 * 3600},
      {"<+0530>-5:30", 5 * 3600 + 1800},
      {"<+14>-14", 14 * 3600},
  };
  const auto clock = MakeSystemClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();

    const int64_t before = Now().tv_sec;
    const int64_t seconds = clock->LocalSeconds();
    const int64_t after = Now().tv_sec;

    EXPECT_GE(seconds, before + kUnixEpochSeconds + c.offsetSeconds);
    EXPECT_LE(seconds, after + kUnixEpochSeconds + c.offsetSeconds);
  }
}

// The same zones at one moment of the past: the offset is the one the zone had then.
TEST_F(LocalSecondsTest, GivesTheLocalTimeOfAnyMomentAndTheUniversalSecondsNow) {
  const auto clock = MakeSystemClock();
  const int64_t moment = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
  const struct {
    const char* zone;
    int64_t offsetSeconds;
  } cases[] = {
      {"UTC0", 0},
      {"<+0530>-5:30", 5 * 3600 + 1800},
      // Daylight saving from the last Sunday of March to the last of October: not in November.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 3600},
      {"EST5EDT,M3.2.0,M11.1.0", -5 * 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(clock->LocalSecondsAt(moment), moment + kUnixEpochSeconds + c.offsetSeconds);
    const int64_t before = Now().tv_sec;
    const int64_t unixSeconds = clock->UnixSeconds();
    EXPECT_GE(unixSeconds, before);
    EXPECT_LE(unixSeconds, Now().tv_sec);
  }
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  EXPECT_EQ(clock->LocalSecondsAt(1'690'000'000), 1'690'000'000 + kUnixEpochSeconds + 7200)
      << "a moment of the summer";
}

// Right after the precise clock turns to a new second, the clock shows it: time() would still
// show the old one for a few milliseconds, and a timer set for the turn would wake to that.
TEST_F(LocalSecondsTest, TurnsWithThePreciseClockAndTellsTheMillisecondsIntoTheSecond) {
  setenv("TZ", "UTC0", 1);
  tzset();
  const auto clock = MakeSystemClock();
  for (int turn = 0; turn < 3; ++turn) {
    const int64_t second = Now().tv_sec;
    timespec turned = Now();
    while (turned.tv_sec == second) turned = Now();
    const int64_t seconds = clock->LocalSeconds();
    const int ms = clock->MillisecondsIntoSecond();
    const timespec after = Now();
    EXPECT_GE(seconds, turned.tv_sec + kUnixEpochSeconds);
    EXPECT_LE(seconds, after.tv_sec + kUnixEpochSeconds);
    if (after.tv_sec == turned.tv_sec) {
      EXPECT_GE(ms, turned.tv_nsec / 1'000'000);
      EXPECT_LE(ms, after.tv_nsec / 1'000'000);
    }
  }
}

// The monotonic milliseconds are CLOCK_MONOTONIC's, which no setting of the wall clock moves.
TEST(LinuxClock, GivesTheMonotonicClockInMilliseconds) {
  const auto clock = MakeSystemClock();
  const auto monotonicMs = [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  };
  for (int reading = 0; reading < 3; ++reading) {
    const int64_t before = monotonicMs();
    const int64_t ms = clock->MonotonicMilliseconds();
    const int64_t after = monotonicMs();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
  }
}

// The kernel's identity of the boot, the same for every process and every reading.
TEST(LinuxClock, NamesTheBootAsTheKernelDoes) {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string bootId;
  std::getline(file, bootId);
  ASSERT_EQ(bootId.size(), 36u);
  EXPECT_EQ(MakeSystemClock()->BootId(), bootId);
  EXPECT_EQ(MakeSystemClock()->BootId(), bootId);
}

}  // namespace
}  // namespace lintrel
