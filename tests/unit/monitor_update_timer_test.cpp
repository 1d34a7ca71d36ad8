// SPDX-License-Identifier: MIT
// tmrUpdate sleeps until just past the turn of the clock's second, where its gate opens, instead
// of waking ten times a second to look.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

constexpr int64_t kStart = 3'900'000'000;
// A wake this soon after the turn of a second is at the turn.
constexpr int kFewMs = 10;

// The monitor window on the in-memory platform, started the given milliseconds into a second;
// the fake clock runs only when a test moves it.
struct Window : fake::FakePlatform {
  explicit Window(int startMs) {
    clock.seconds = kStart;
    clock.milliseconds = startMs;
    interfaceTable.SetRows({fake::Row64("Ethernet", 2, 1'024'000, 204'800)});
    skin.Load();
    monitor.Load();
    monitor.Start();
  }

  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  int Sleep() { return form().TimerInterval(frmBandWidth::tmrUpdate); }
  // Moves the clock on (or back, for a negative amount).
  void MoveClock(int64_t ms) {
    const int64_t total = clock.milliseconds + ms;
    const int64_t seconds = total >= 0 ? total / 1000 : (total - 999) / 1000;
    clock.seconds += seconds;
    clock.milliseconds = static_cast<int>(total - seconds * 1000);
  }
  // Fires tmrUpdate where the clock stands; true when the tick was processed (read the table).
  bool Fire() {
    const size_t calls = interfaceTable.calls.size();
    EXPECT_TRUE(form().FireTimer(frmBandWidth::tmrUpdate)) << "tmrUpdate was left off";
    return interfaceTable.calls.size() > calls;
  }
  // The clock runs for as long as tmrUpdate sleeps, and then it wakes.
  bool Wake() {
    MoveClock(Sleep());
    return Fire();
  }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

TEST(MonitorUpdateTimer, TheFirstWakeAfterStartIsJustPastTheNextTurnAndProcessesATick) {
  for (int startMs : {0, 1, 500, 997, 998, 999}) {
    SCOPED_TRACE("started " + std::to_string(startMs) + " ms into the second");
    Window window(startMs);
    ASSERT_TRUE(window.form().TimerEnabled(frmBandWidth::tmrUpdate));
    EXPECT_TRUE(window.Wake());
    EXPECT_EQ(window.clock.seconds, kStart + 1);
    EXPECT_LT(window.clock.milliseconds, kFewMs);
  }
}

// However late a wake comes (a busy machine) and however long its tick takes, the next one is
// at the next turn: one processed tick a second, none lost and no wake in between.
TEST(MonitorUpdateTimer, EachTickSetsTheNextWakeForTheNextTurn) {
  Window window(300);
  ASSERT_TRUE(window.Wake());
  for (int late : {0, 1, 30, 400, 900, 990, 0}) {
    SCOPED_TRACE("woken " + std::to_string(late) + " ms late");
    const int64_t second = window.clock.seconds;
    window.MoveClock(window.Sleep() + late);
    ASSERT_EQ(window.clock.seconds, second + 1);
    EXPECT_TRUE(window.Fire());
    EXPECT_TRUE(window.Wake());
    EXPECT_EQ(window.clock.seconds, second + 2);
    EXPECT_LT(window.clock.milliseconds, kFewMs);
  }
  EXPECT_EQ(window.form().TimerInterval(frmBandWidth::tmrReset), 20000);
  EXPECT_EQ(window.form().timerStarts[frmBandWidth::tmrReset], 1)
      << "only Start turned the reset timer on: no top was raised";
}

TEST(MonitorUpdateTimer, AWakeThatFindsTheGateShutReadsNothingAndSleepsUntilTheTurn) {
  Window window(0);
  ASSERT_TRUE(window.Wake());
  // The timer ran early: the clock still shows the old second.
  window.MoveClock(window.Sleep() - 8);
  const int64_t second = window.clock.seconds;
  EXPECT_FALSE(window.Fire());
  EXPECT_TRUE(window.form().TimerEnabled(frmBandWidth::tmrUpdate));
  EXPECT_TRUE(window.Wake());
  EXPECT_EQ(window.clock.seconds, second + 1);
  EXPECT_LT(window.clock.milliseconds, kFewMs);
}

// The clock is set while the timer sleeps; the timer keeps to the clock as it now stands.
TEST(MonitorUpdateTimer, AClockSetBackOrForwardIsFollowedToItsNextTurn) {
  struct Case {
    const char* what;
    int64_t ms;
    bool processed;  // the wake right after the change
  } const cases[] = {
      {"back an hour", -3'600'000, true},
      {"forward an hour", 3'600'000, true},
      {"back a second and a half, before the last tick's second", -1500, true},
      {"back half a second, into the last tick's second", -500, false},
      {"forward 300 ms", 300, true},
  };
  for (const Case& change : cases) {
    SCOPED_TRACE(change.what);
    Window window(0);
    ASSERT_TRUE(window.Wake());
    window.MoveClock(window.Sleep());
    window.MoveClock(change.ms);
    EXPECT_EQ(window.Fire(), change.processed);
    const int64_t second = window.clock.seconds;
    EXPECT_TRUE(window.Wake());
    EXPECT_EQ(window.clock.seconds, second + 1);
    EXPECT_LT(window.clock.milliseconds, kFewMs);
  }
}

}  // namespace
}  // namespace lintrel
