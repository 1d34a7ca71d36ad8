// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "fake/fake_text_width.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "monitor/translucency.h"

namespace lintrel {
namespace {

constexpr const char* kLabels[] = {frmBandWidth::lblRecv,
                                   frmBandWidth::lblSent,
                                   frmBandWidth::lblDSpeed,
                                   frmBandWidth::lblUSpeed,
                                   frmBandWidth::lblDownloadSpeedTop,
                                   frmBandWidth::lblUploadSpeedTop,
                                   frmBandWidth::lblDownloadSpeedAverage,
                                   frmBandWidth::lblUploadSpeedAverage};

using fake::DescribedRow;
using fake::IfRowFields;
using Rows = std::vector<IfRowFields>;
using Texts = std::vector<std::string>;

constexpr uint64_t k2To32 = uint64_t{1} << 32;
constexpr uint64_t k2To40 = uint64_t{1} << 40;

IfRowFields Typed(IfRowFields row, uint32_t type) {
  row.type = type;
  return row;
}
// The interfaces of these tests, with 64-bit counters unless said otherwise; listed in this order
// entry 1 is Ethernet and entry 2 the loopback.
IfRowFields Eth(uint64_t in, uint64_t out) { return Typed(fake::Row64("Ethernet", 2, in, out), 6); }
IfRowFields Lo(uint64_t in, uint64_t out) { return Typed(fake::Row64("Loopback", 1, in, out), 24); }
IfRowFields Wifi(uint64_t in, uint64_t out) { return Typed(fake::Row64("Wi-Fi", 3, in, out), 71); }
// Ethernet as a platform without 64-bit counters gives it.
IfRowFields Eth32(uint32_t in, uint32_t out) {
  IfRowFields row = Typed(DescribedRow("Ethernet", in, out), 6);
  row.index = 2;
  return row;
}

// A machine that has been up a while: 3 GB through the loopback, 1,000 KB in and 200 KB out
// through Ethernet.
constexpr uint64_t kLo = 3'200'000'000;
constexpr uint64_t kIn = 1'024'000;
constexpr uint64_t kOut = 204'800;

// The monitor window on the in-memory platform, started over the given rows.
struct Meter : fake::FakePlatform {
  Meter(const Rows& rows, int16_t savedEntry) {
    clock.seconds = 3'900'000'000;
    interfaceTable.SetRows(rows);
    skin.Load();
    monitor.Load();
    MonitorSettings saved;
    saved.connectionIndex = savedEntry;
    monitor.ApplySettings(saved);
    monitor.Start();
  }
  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  bool Tick() { return form().FireTimer(frmBandWidth::tmrUpdate); }
  Texts Labels() {
    Texts texts;
    for (const char* label : kLabels) texts.push_back(form().Text(label));
    return texts;
  }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

// One tick of a sequence, and what comes before it: by default a second passes and nothing else
// changes.
struct Step {
  Step With(Rows table) const { return Changed(&Step::rows, std::optional<Rows>(table)); }
  Step Choose(int entry) const { return Changed(&Step::choose, std::optional<int>(entry)); }
  Step Clock(int64_t seconds) const { return Changed(&Step::clock, seconds); }
  Step Runs(int64_t ms) const { return Changed(&Step::runs, ms); }
  Step Grows(int times) const { return Changed(&Step::grows, times); }
  Step Fails() const { return Changed(&Step::fails, true); }
  Step Gated() const { return Changed(&Step::processed, false); }

  std::optional<Rows> rows;   // the table from this tick on
  std::optional<int> choose;  // the list entry the user chooses before the tick
  int64_t clock = 1;          // seconds the wall clock moves before the tick
  int64_t runs = 1000;        // milliseconds the monotonic clock moves before the tick
  int grows = 0;              // fill calls that find the table grown since the size call
  bool fails = false;         // the table cannot be read at this tick
  bool processed = true;

 private:
  template <typename T>
  Step Changed(T Step::*field, T value) const {
    Step step = *this;
    step.*field = std::move(value);
    return step;
  }
};
const Step kNext;

struct Sequence {
  const char* what;
  Rows start;
  int16_t savedEntry;
  std::vector<Step> steps;
  Texts texts;  // the eight labels after the last step
  struct {
    int entries, selected;
  } list = {3, 0};  // the interface list after the last step
};

TEST(MonitorTicks, EachSequenceComparesLikeWithLikeAndGivesItsEightTexts) {
  const Rows start = {Eth(kIn, kOut), Lo(kLo, kLo)};
  const Texts quietStart = {"Received: 1,000 KB",
                            "Sent: 200 KB",
                            "Down: 0 BS ",
                            "Up: 0 BS ",
                            "Top download: 0.00 KB/s",
                            "Top upload: 0.00 KB/s",
                            "Avg. download: 0.00 KB/s",
                            "Avg upload: 0.00 KB/s"};
  const Sequence sequences[] = {
      {"the first tick after the start has nothing to compare with", start, 0, {kNext}, quietStart},
      {"a tick that stops at the gate changes nothing",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 5000, kOut), Lo(kLo, kLo)}).Clock(0).Runs(0).Gated()},
       quietStart},
      {"a table that grows between the size and the fill call is read all the same",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 10240, kOut + 2048), Lo(kLo, kLo)}).Grows(3)},
       {"Received: 1,010 KB", "Sent: 202 KB", "Down: 10.00 KBS ", "Up: 2.00 KBS ",
        "Top download: 10.00 KB/s", "Top upload: 2.00 KB/s", "Avg. download: 5.00 KB/s",
        "Avg upload: 1.00 KB/s"}},
      {"loopback traffic stays out of All Interfaces",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 2048, kOut + 1024), Lo(kLo + 50'000'000, kLo + 50'000'000)})},
       {"Received: 1,002 KB", "Sent: 201 KB", "Down: 2.00 KBS ", "Up: 1.00 KBS ",
        "Top download: 2.00 KB/s", "Top upload: 1.00 KB/s", "Avg. download: 1.00 KB/s",
        "Avg upload: 0.50 KB/s"}},
      {"from All Interfaces to the loopback: no spike, then its own traffic",
       start,
       0,
       {kNext, kNext.Choose(2), kNext.With({Eth(kIn + 2048, kOut), Lo(kLo + 4096, kLo + 1024)})},
       {"Received: 3,125,004 KB", "Sent: 3,125,001 KB", "Down: 4.00 KBS ", "Up: 1.00 KBS ",
        "Top download: 4.00 KB/s", "Top upload: 1.00 KB/s", "Avg. download: 2.00 KB/s",
        "Avg upload: 0.50 KB/s"},
       {3, 2}},
      {"from an interface to All Interfaces: no spike",
       start,
       1,
       {kNext, kNext.With({Eth(kIn + 1024, kOut + 1024), Lo(kLo, kLo)}),
        kNext.With({Eth(kIn + 9000, kOut + 9000), Lo(kLo, kLo)}).Choose(0)},
       {"Received: 1,009 KB", "Sent: 209 KB", "Down: 0 BS ", "Up: 0 BS ", "Top download: 1.00 KB/s",
        "Top upload: 1.00 KB/s", "Avg. download: 0.50 KB/s", "Avg upload: 0.50 KB/s"}},
      {"from one interface to another: no spike, then its own traffic",
       {Eth(kIn, kOut), Lo(kLo, kLo), Wifi(5'000'000'512, 1024)},
       1,
       {kNext, kNext.With({Eth(kIn + 2048, kOut), Lo(kLo, kLo), Wifi(5'000'000'512, 1024)}),
        kNext.Choose(3),
        kNext.With({Eth(kIn + 2048, kOut), Lo(kLo, kLo), Wifi(5'000'001'536, 2048)})},
       {"Received: 4,882,814 KB", "Sent: 2 KB", "Down: 1.00 KBS ", "Up: 1.00 KBS ",
        "Top download: 2.00 KB/s", "Top upload: 1.00 KB/s", "Avg. download: 1.00 KB/s",
        "Avg upload: 0.50 KB/s"},
       {4, 3}},
      {"an interface that appears under All Interfaces counts from its second tick",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 2048, kOut), Lo(kLo, kLo), Wifi(5'000'000'512, 1024)}),
        kNext.With({Eth(kIn + 2048, kOut), Lo(kLo, kLo), Wifi(5'000'001'536, 2048)})},
       {"Received: 4,883,816 KB", "Sent: 202 KB", "Down: 1.00 KBS ", "Up: 1.00 KBS ",
        "Top download: 2.00 KB/s", "Top upload: 1.00 KB/s", "Avg. download: 1.00 KB/s",
        "Avg upload: 0.50 KB/s"},
       {4, 0}},
      {"an interface that goes away under All Interfaces takes only its total along",
       {Eth(kIn, kOut), Lo(kLo, kLo), Wifi(5'000'000'512, 1024)},
       0,
       {kNext, kNext.With({Eth(kIn + 1024, kOut + 1024), Lo(kLo, kLo)})},
       {"Received: 1,001 KB", "Sent: 201 KB", "Down: 1.00 KBS ", "Up: 1.00 KBS ",
        "Top download: 1.00 KB/s", "Top upload: 1.00 KB/s", "Avg. download: 0.50 KB/s",
        "Avg upload: 0.50 KB/s"},
       {3, 0}},
      {"a failed reading between two good ones: no spike, the choice kept",
       start,
       1,
       {kNext, kNext.With({Eth(kIn + 1024, kOut), Lo(kLo, kLo)}), kNext.Fails(),
        kNext.With({Eth(kIn + 900'000, kOut), Lo(kLo, kLo)}),
        kNext.With({Eth(kIn + 900'512, kOut), Lo(kLo, kLo)})},
       {"Received: 1,879 KB", "Sent: 200 KB", "Down: 512 BS ", "Up: 0 BS ",
        "Top download: 1.00 KB/s", "Top upload: 0.00 KB/s", "Avg. download: 0.50 KB/s",
        "Avg upload: 0.00 KB/s"},
       {3, 1}},
      {"the failed reading itself shows totals of 0 and keeps the list",
       start,
       1,
       {kNext, kNext.Fails()},
       {"Received: 0 KB", "Sent: 0 KB", "Down: 0 BS ", "Up: 0 BS ", "Top download: 0.00 KB/s",
        "Top upload: 0.00 KB/s", "Avg. download: 0.00 KB/s", "Avg upload: 0.00 KB/s"},
       {3, 1}},
      {"a 64-bit counter past 2^32",
       {Eth(k2To32 - 1024, 0), Lo(0, 0)},
       1,
       {kNext, kNext.With({Eth(k2To32 + 2048, 3072), Lo(0, 0)})},
       {"Received: 4,194,306 KB", "Sent: 3 KB", "Down: 3.00 KBS ", "Up: 3.00 KBS ",
        "Top download: 3.00 KB/s", "Top upload: 3.00 KB/s", "Avg. download: 1.50 KB/s",
        "Avg upload: 1.50 KB/s"},
       {3, 1}},
      {"a 64-bit counter past 2^40",
       {Eth(k2To40 - 512, 0), Lo(0, 0)},
       0,
       {kNext, kNext.With({Eth(k2To40 + 1'048'576, 0), Lo(0, 0)})},
       {"Received: 1,073,742,848 KB", "Sent: 0 KB", "Down: 1024.50 KBS ", "Up: 0 BS ",
        "Top download: 1,024.50 KB/s", "Top upload: 0.00 KB/s", "Avg. download: 512.25 KB/s",
        "Avg upload: 0.00 KB/s"}},
      {"32-bit counters without 64-bit ones: a wrap counts what came in",
       {Eth32(4'294'967'000u, 5'000'000), Lo(0, 0)},
       1,
       {kNext, kNext.With({Eth32(200, 1'000), Lo(0, 0)})},
       {"Received: 0 KB", "Sent: 1 KB", "Down: 496 BS ", "Up: 0 BS ", "Top download: 0.48 KB/s",
        "Top upload: 0.00 KB/s", "Avg. download: 0.24 KB/s", "Avg upload: 0.00 KB/s"},
       {3, 1}},
      {"the clock set back an hour goes on at once, once a second",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 1024, kOut), Lo(kLo, kLo)}).Clock(-3600),
        kNext.With({Eth(kIn + 9999, kOut), Lo(kLo, kLo)}).Clock(0).Runs(0).Gated(),
        kNext.With({Eth(kIn + 3072, kOut), Lo(kLo, kLo)})},
       {"Received: 1,003 KB", "Sent: 200 KB", "Down: 2.00 KBS ", "Up: 0 BS ",
        "Top download: 2.00 KB/s", "Top upload: 0.00 KB/s", "Avg. download: 1.25 KB/s",
        "Avg upload: 0.00 KB/s"}},
      {"the clock set forward an hour goes on",
       start,
       0,
       {kNext, kNext.With({Eth(kIn + 2048, kOut), Lo(kLo, kLo)}).Clock(3600)},
       {"Received: 1,002 KB", "Sent: 200 KB", "Down: 2.00 KBS ", "Up: 0 BS ",
        "Top download: 2.00 KB/s", "Top upload: 0.00 KB/s", "Avg. download: 1.00 KB/s",
        "Avg upload: 0.00 KB/s"}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    Meter meter(sequence.start, sequence.savedEntry);
    for (size_t n = 0; n < sequence.steps.size(); ++n) {
      const Step& step = sequence.steps[n];
      SCOPED_TRACE("tick " + std::to_string(n + 1));
      if (step.rows) meter.interfaceTable.SetRows(*step.rows);
      if (step.choose) meter.form().SetListIndex(frmBandWidth::cmbInterfaces, *step.choose);
      meter.clock.seconds += step.clock;
      meter.clock.monotonic += step.runs;
      meter.interfaceTable.growsBeforeFill = step.grows;
      if (step.fails) meter.interfaceTable.failWith = InterfaceTableService::kNotSupported;
      const size_t callsBefore = meter.interfaceTable.calls.size();
      ASSERT_TRUE(meter.Tick());
      meter.interfaceTable.failWith.reset();
      EXPECT_EQ(meter.interfaceTable.calls.size() > callsBefore, step.processed);
    }
    EXPECT_EQ(meter.Labels(), sequence.texts);
    EXPECT_EQ(meter.form().ListCount(frmBandWidth::cmbInterfaces), sequence.list.entries);
    EXPECT_EQ(meter.form().ListIndex(frmBandWidth::cmbInterfaces), sequence.list.selected);
    EXPECT_TRUE(meter.form().TimerEnabled(frmBandWidth::tmrUpdate));
  }
}

// Traffic at a steady rate, with wakes of the update timer that are not a second apart: a wake
// that comes late (a busy machine), the one on time after it, a clock set back or forward while
// the timer sleeps. Each amount is that stretch's rate, per second of the monotonic time between
// its two readings; a tick a second after the last shows exactly the bytes of that second.
TEST(MonitorTicks, EachAmountIsPerSecondOfTheTimeBetweenItsReadings) {
  struct Wake {
    int64_t setMs;     // the wall clock is set by this much (back, below 0) while the timer sleeps
    int64_t runsMs;    // then this much time passes, and the timer wakes
    const char* down;  // the download amount after the wake; none: the gate was shut
    const char* up = nullptr;
  };
  const struct {
    const char* what;
    uint64_t downRate, upRate;  // bytes a second
    std::vector<Wake> wakes;
    const char* top;
    double topBytes;  // the download top after the last wake, in bytes a second
  } cases[] = {
      {"a second apart: each second's own bytes",
       51'200,
       700,
       {{0, 1000, "Down: 0 BS ", "Up: 0 BS "},
        {0, 1000, "Down: 50.00 KBS ", "Up: 700 BS "},
        {0, 1000, "Down: 50.00 KBS ", "Up: 700 BS "}},
       "Top download: 50.00 KB/s",
       51'200},
      {"1.6 s apart",
       1'048'576,
       1000,
       {{0, 1000, "Down: 0 BS "}, {0, 1600, "Down: 1024.00 KBS ", "Up: 1000 BS "}},
       "Top download: 1,024.00 KB/s",
       1'048'576},
      {"a wake 0.33 s late, then the next one 0.67 s after it",
       1'048'576,
       1000,
       {{0, 1000, "Down: 0 BS "},
        {0, 1330, "Down: 1024.00 KBS ", "Up: 1000 BS "},
        {0, 670, "Down: 1024.00 KBS ", "Up: 1000 BS "}},
       "Top download: 1,024.00 KB/s",
       1'048'576},
      {"the wall clock set back 0.6 s: the wake after the shut gate comes 1.6 s after the last",
       1'048'576,
       1000,
       {{0, 1000, "Down: 0 BS "},
        {0, 1000, "Down: 1024.00 KBS "},
        {-600, 1000, nullptr},
        {0, 600, "Down: 1024.00 KBS ", "Up: 1000 BS "}},
       "Top download: 1,024.00 KB/s",
       1'048'576},
      {"the wall clock set forward an hour: a second's rate",
       1'048'576,
       1000,
       {{0, 1000, "Down: 0 BS "}, {3'600'000, 1000, "Down: 1024.00 KBS ", "Up: 1000 BS "}},
       "Top download: 1,024.00 KB/s",
       1'048'576},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Meter meter({Eth(kIn, kOut), Lo(kLo, kLo)}, 0);
    int64_t trafficMs = 0;
    for (size_t n = 0; n < c.wakes.size(); ++n) {
      const Wake& wake = c.wakes[n];
      SCOPED_TRACE("wake " + std::to_string(n + 1));
      meter.clock.Set(wake.setMs);
      meter.clock.Run(wake.runsMs);
      trafficMs += wake.runsMs;
      const auto moved = [&](uint64_t rate) {
        return rate * static_cast<uint64_t>(trafficMs) / 1000;
      };
      meter.interfaceTable.SetRows(
          {Eth(kIn + moved(c.downRate), kOut + moved(c.upRate)), Lo(kLo, kLo)});
      const size_t callsBefore = meter.interfaceTable.calls.size();
      ASSERT_TRUE(meter.Tick());
      EXPECT_EQ(meter.interfaceTable.calls.size() > callsBefore, wake.down != nullptr);
      if (wake.down) {
        EXPECT_EQ(meter.form().Text(frmBandWidth::lblDSpeed), wake.down);
      }
      if (wake.up) {
        EXPECT_EQ(meter.form().Text(frmBandWidth::lblUSpeed), wake.up);
      }
    }
    EXPECT_EQ(meter.form().Text(frmBandWidth::lblDownloadSpeedTop), c.top);
    EXPECT_EQ(meter.monitor.Sampler().State().TopDownload, c.topBytes);
  }
}

// The sampler ticks of the monitor window on the in-memory platform, with a hand-moved clock.
class MonitorSampler : public ::testing::Test, public Meter {
 protected:
  MonitorSampler() : Meter({Eth(kIn, kOut), Lo(kLo, kLo)}, 0) {}

  void SetRows(const Rows& rows) { interfaceTable.SetRows(rows); }
  void ProcessedTick() {
    clock.Run(1000);
    ASSERT_TRUE(Tick());
  }
};

TEST_F(MonitorSampler, TicksWithinTheSameSecondChangeNothingAndLeaveTheTimerOn) {
  const size_t callsBefore = interfaceTable.calls.size();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Tick());
  EXPECT_EQ(Labels(), Texts(8, ""));
  EXPECT_TRUE(form().TimerEnabled(frmBandWidth::tmrUpdate));
  EXPECT_EQ(interfaceTable.calls.size(), callsBefore) << "a gated tick reads nothing";
}

// Each call as {with a buffer, descriptions shown}.
std::vector<std::pair<bool, bool>> CallsSince(const fake::FakeInterfaceTable& table, size_t from) {
  std::vector<std::pair<bool, bool>> calls;
  for (size_t n = from; n < table.calls.size(); ++n) {
    calls.emplace_back(table.calls[n].withBuffer, table.calls[n].descriptionsShown);
  }
  return calls;
}

// The figures need no description, so a tick's reading asks for none; the list's entries show
// them, so the reading that fills the list does, as does Start's.
TEST_F(MonitorSampler, ATickReadsOnceWithoutDescriptionsAndTheListIsFilledFromAReadingWithThem) {
  using Calls = std::vector<std::pair<bool, bool>>;
  EXPECT_EQ(CallsSince(interfaceTable, 0), (Calls{{false, true}, {true, true}})) << "Start";
  form().SetListIndex(frmBandWidth::cmbInterfaces, 1);
  size_t callsBefore = interfaceTable.calls.size();
  ProcessedTick();
  EXPECT_EQ(CallsSince(interfaceTable, callsBefore), (Calls{{true, false}}))
      << "the buffer kept from the last reading is filled at once";

  SetRows({Eth(kIn, kOut), Lo(kLo, kLo), Wifi(0, 0)});
  callsBefore = interfaceTable.calls.size();
  ProcessedTick();
  // The table outgrew the kept buffer: the tick's fill asks for more room and fills again.
  EXPECT_EQ(CallsSince(interfaceTable, callsBefore),
            (Calls{{true, false}, {true, false}, {true, true}}));
  EXPECT_FALSE(interfaceTable.descriptionsShown) << "the next tick's reading shows none again";
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 4);
  EXPECT_EQ(form().ListItem(frmBandWidth::cmbInterfaces, 3), "Wi-Fi");
}

TEST_F(MonitorSampler, AListThatCannotBeFilledAnewStaysAndIsTriedAgainAtTheNextTick) {
  SetRows({Eth(kIn, kOut), Lo(kLo, kLo), Wifi(0, 0)});
  // The tick's own reading (two calls) succeeds; the one for the list finds the platform failing.
  interfaceTable.failFromCall = interfaceTable.calls.size() + 2;
  ProcessedTick();
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 3) << "the old list stays";
  EXPECT_EQ(form().ListItem(frmBandWidth::cmbInterfaces, 2), "Loopback");

  interfaceTable.failFromCall.reset();
  ProcessedTick();
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 4);
}

TEST_F(MonitorSampler, TheTopsRestartTheResetTimerOnlyWhenRaised) {
  ProcessedTick();
  SetRows({Eth(kIn + 2048, kOut), Lo(kLo, kLo)});
  ProcessedTick();
  const int startsAfterRaise = form().timerStarts[frmBandWidth::tmrReset];
  EXPECT_GT(startsAfterRaise, 1) << "Start turned it on and the raised top restarted it";

  // The same amount again: equal to the tops, nothing restarts.
  SetRows({Eth(kIn + 4096, kOut), Lo(kLo, kLo)});
  ProcessedTick();
  EXPECT_EQ(form().timerStarts[frmBandWidth::tmrReset], startsAfterRaise);

  SetRows({Eth(kIn + 9000, kOut), Lo(kLo, kLo)});
  ProcessedTick();
  EXPECT_GT(form().timerStarts[frmBandWidth::tmrReset], startsAfterRaise);
}

TEST_F(MonitorSampler, TheResetTimerClearsTheTopsWithoutTouchingALabel) {
  ProcessedTick();
  SetRows({Eth(kIn + 2048, kOut), Lo(kLo, kLo)});
  ProcessedTick();
  const auto before = Labels();
  ASSERT_EQ(before[4], "Top download: 2.00 KB/s");
  ASSERT_TRUE(form().FireTimer(frmBandWidth::tmrReset));
  EXPECT_EQ(Labels(), before);
  EXPECT_EQ(monitor.Sampler().State().TopDownload, 0);
  ProcessedTick();  // no traffic since
  EXPECT_EQ(form().Text(frmBandWidth::lblDownloadSpeedTop), "Top download: 0.00 KB/s");
}

TEST_F(MonitorSampler, AnInterfaceThatHasReceivedThreeGigabytesShowsThem) {
  SetRows({Eth32(3'000'000'000u, 0), Lo(0, 0)});
  form().SetListIndex(frmBandWidth::cmbInterfaces, 1);
  ProcessedTick();
  EXPECT_EQ(form().Text(frmBandWidth::lblRecv), "Received: 2,929,688 KB");
}

TEST_F(MonitorSampler, AnEntryTheReadingNoLongerHasCountsZeroAndTheListIsRebuilt) {
  form().SetListIndex(frmBandWidth::cmbInterfaces, 2);
  SetRows({Eth(kIn, kOut)});
  ProcessedTick();
  EXPECT_EQ(form().Text(frmBandWidth::lblRecv), "Received: 0 KB");
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 2);
  EXPECT_EQ(form().ListIndex(frmBandWidth::cmbInterfaces), 0);
}

TEST_F(MonitorSampler, ANewInterfaceRebuildsTheListAndSelectsAllInterfaces) {
  SetRows({Eth(0, 0), Lo(0, 0), Wifi(0, 0)});
  form().SetListIndex(frmBandWidth::cmbInterfaces, 1);
  ProcessedTick();
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 4);
  EXPECT_EQ(form().ListItem(frmBandWidth::cmbInterfaces, 3), "Wi-Fi");
  EXPECT_EQ(form().ListIndex(frmBandWidth::cmbInterfaces), 0);

  // The same interfaces leave the list and its choice alone.
  form().SetListIndex(frmBandWidth::cmbInterfaces, 2);
  ProcessedTick();
  EXPECT_EQ(form().ListIndex(frmBandWidth::cmbInterfaces), 2);
}

// One link went and another came between two ticks: as many entries as before, but the entry
// chosen would now stand for another interface.
TEST_F(MonitorSampler, AnInterfaceReplacedByAnotherRebuildsTheListThoughTheCountStays) {
  form().SetListIndex(frmBandWidth::cmbInterfaces, 2);  // Loopback
  ProcessedTick();
  SetRows({Eth(kIn, kOut), Wifi(0, 0)});
  ProcessedTick();
  EXPECT_EQ(form().ListCount(frmBandWidth::cmbInterfaces), 3);
  EXPECT_EQ(form().ListItem(frmBandWidth::cmbInterfaces, 2), "Wi-Fi");
  EXPECT_EQ(form().ListIndex(frmBandWidth::cmbInterfaces), 0);
}

// Translucency follows the foreground at every processed tick while the box is ticked.
TEST_F(MonitorSampler, TheTickedBoxMakesTheWindowTranslucentWhileAnotherWindowIsInFront) {
  const WindowHandle self = form().Handle();
  const auto alpha = [&] {
    return ui.styles[self].extendedStyle & kExStyleLayered ? ui.styles[self].alpha : 255;
  };
  form().SetCheckValue(frmBandWidth::chkTransparent, 1);

  ui.foreground = 0x9999;  // never in front since the start: stays opaque
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_FALSE(monitor.IsOpaqueActive());

  ui.foreground = self;
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_TRUE(monitor.IsOpaqueActive());

  ui.foreground = 0x9999;
  ProcessedTick();
  EXPECT_EQ(alpha(), 120);

  ui.foreground = self;
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);

  // Unticked while translucent: opaque at the next tick, though another window stays in front.
  ui.foreground = 0x9999;
  ProcessedTick();
  ASSERT_EQ(alpha(), 120);
  form().SetCheckValue(frmBandWidth::chkTransparent, 0);
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_FALSE(monitor.IsOpaqueActive());
}

// From an idle line to 100 Gb/s, with totals from nothing to a petabyte: every label's text
// shows whole in its label at the window's font, and every text that would show whole in KB is
// the KB text, as a sampler without labels (the terminal view's) writes it.
TEST(MonitorFigures, EveryFigureFitsItsLabelAndThoseThatFitInKilobytesStayAsTheyWere) {
  const uint64_t rates[] = {0,           1,           1023,          1024,
                            1'000'000,   125'000'000, 1'023'999'000, 1'065'759'990,
                            1'200'000'000, 1'250'000'000, 1'466'555'000, 12'500'000'000};
  const uint64_t totals[] = {0,
                             11'229'137ull * 1024,
                             1'000'000'000'000,
                             uint64_t{1} << 40,
                             999'999'999'999'999,
                             uint64_t{1} << 50};
  const std::vector<std::string> labels(std::begin(kLabels), std::end(kLabels));
  const FormLayout layout = frmBandWidth::Layout();
  const ControlLayout figure =
      *std::find_if(layout.controls.begin(), layout.controls.end(),
                    [](const ControlLayout& c) { return c.name == frmBandWidth::lblRecv; });
  const auto widthOf = [&](const std::string& text) {
    return fake::ArialTextWidthTwips(text.substr(0, text.find_last_not_of(' ') + 1),
                                     figure.font.points);
  };
  int larger = 0;
  for (const uint64_t rate : rates) {
    for (const uint64_t total : totals) {
      const uint64_t start = total > 4 * rate ? total - 4 * rate : 0;
      Meter meter({Eth(start, start / 3), Lo(0, 0)}, 0);
      FakeLocale locale;
      TrafficSampler kilobytes(locale);
      for (uint64_t tick = 0; tick <= 4; ++tick) {
        const uint64_t in = start + tick * rate, out = start / 3 + tick * rate;
        meter.interfaceTable.SetRows({Eth(in, out), Lo(0, 0)});
        meter.clock.Run(1000);
        ASSERT_TRUE(meter.Tick());
        const SamplerTexts expected = kilobytes.Sample({{2, in, out, true}}, 1000).texts;
        const Texts shown = meter.Labels();
        const Texts inKilobytes = {expected.recv,
                                   expected.sent,
                                   expected.dSpeed,
                                   expected.uSpeed,
                                   expected.downloadSpeedTop,
                                   expected.uploadSpeedTop,
                                   expected.downloadSpeedAverage,
                                   expected.uploadSpeedAverage};
        for (size_t n = 0; n < labels.size(); ++n) {
          const std::string where =
              labels[n] + " at " + std::to_string(rate) + " B/s of " + std::to_string(total);
          EXPECT_LE(widthOf(shown[n]), figure.width) << shown[n] << ", " << where;
          if (widthOf(inKilobytes[n]) <= figure.width) {
            EXPECT_EQ(shown[n], inKilobytes[n]) << where;
          } else {
            EXPECT_TRUE(shown[n].find(" MB") != std::string::npos ||
                        shown[n].find(" GB") != std::string::npos)
                << shown[n] << ", " << where;
            ++larger;
          }
        }
      }
    }
  }
  EXPECT_GT(larger, 0) << "the table reaches no figure too wide for KB";
}

// The figures seen cut at about 1.4 GB/s over the loopback: the tops and averages come in MB,
// the current amount, which fits, stays in KB.
TEST(MonitorFigures, RatesPastAGigabyteASecondComeInMegabytesWhereKilobytesWouldNotFit) {
  Meter meter({Eth(0, 0), Lo(0, 0)}, 0);
  constexpr uint64_t kRate = 1'466'556'047;  // 1,432,183.64 KB a tick
  for (uint64_t tick = 0; tick <= 40; ++tick) {
    meter.interfaceTable.SetRows({Eth(tick * kRate, tick * 1024), Lo(0, 0)});
    meter.clock.Run(1000);
    ASSERT_TRUE(meter.Tick());
  }
  EXPECT_EQ(meter.Labels(), (Texts{"Received: 57,287,346 KB", "Sent: 40 KB",
                                   "Down: 1432183.64 KBS ", "Up: 1.00 KBS ",
                                   "Top download: 1,398.62 MB/s", "Top upload: 1.00 KB/s",
                                   "Avg. download: 1,398.62 MB/s", "Avg upload: 1.00 KB/s"}));
}

// Every tick asks for the translucency again; only a change of it may reach the window.
TEST_F(MonitorSampler, TicksThatChangeNoTranslucencyWriteNoStyle) {
  const WindowHandle self = form().Handle();
  const auto writesOverTicks = [&](int ticks) {
    const int before = ui.styles[self].styleWrites;
    for (int i = 0; i < ticks; ++i) ProcessedTick();
    return ui.styles[self].styleWrites - before;
  };
  form().SetCheckValue(frmBandWidth::chkTransparent, 0);
  ui.foreground = 0x9999;
  EXPECT_EQ(writesOverTicks(5), 0) << "a clear box, the window behind and never translucent";

  form().SetCheckValue(frmBandWidth::chkTransparent, 1);
  ui.foreground = self;
  EXPECT_GT(writesOverTicks(1), 0) << "first in front";
  EXPECT_EQ(writesOverTicks(5), 0);
  ui.foreground = 0x9999;
  EXPECT_GT(writesOverTicks(1), 0) << "made translucent";
  EXPECT_EQ(writesOverTicks(5), 0);

  form().SetCheckValue(frmBandWidth::chkTransparent, 0);
  EXPECT_GT(writesOverTicks(1), 0) << "made opaque by the cleared box";
  EXPECT_EQ(ui.styles[self].extendedStyle & kExStyleLayered, 0);
  EXPECT_EQ(writesOverTicks(5), 0);
}

TEST(Translucency, AnAlphaOutsideTheByteChangesNothing) {
  fake::FakeUi ui;
  const WindowHandle window = 0x10;
  for (int16_t alpha : {int16_t{256}, int16_t{-1}}) {
    EXPECT_EQ(ApplyTranslucency(ui, window, alpha), kLayeredBadAlpha);
    EXPECT_EQ(ui.styles[window].extendedStyle, 0);
  }
  EXPECT_EQ(ApplyTranslucency(ui, window, 0), kLayeredDone);
  EXPECT_TRUE(ui.styles[window].extendedStyle & kExStyleLayered);
  EXPECT_EQ(ui.styles[window].alpha, 0);
  // The window is no longer layered when the alpha is handed back, which the system refuses.
  EXPECT_EQ(RemoveTranslucency(ui, window), kLayeredFailed);
  EXPECT_FALSE(ui.styles[window].extendedStyle & kExStyleLayered);
}

TEST(Translucency, TopmostKeepsTheOtherStyles) {
  fake::FakeUi ui;
  fake::FakeProcess process;
  struct NoEvents : FormEvents {
  } events;
  auto form = ui.CreateForm({}, events);
  ApplyTranslucency(ui, form->Handle(), 120);
  SetTopMost(ui, *form);
  EXPECT_EQ(ui.styles[form->Handle()].extendedStyle, kExStyleLayered | kExStyleTopmost);
  EXPECT_EQ(ui.styles[form->Handle()].alpha, 120);
}

}  // namespace
}  // namespace lintrel
