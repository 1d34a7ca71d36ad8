#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "monitor/frmBandWidth.h"
#include "monitor/translucency.h"

namespace lintrel {
namespace {

constexpr const char* kLabels[] = {"lblRecv",
                                   "lblSent",
                                   "lblDSpeed",
                                   "lblUSpeed",
                                   "lblDownloadSpeedTop",
                                   "lblUploadSpeedTop",
                                   "lblDownloadSpeedAverage",
                                   "lblUploadSpeedAverage"};

using fake::DescribedRow;

// The sampler ticks of the monitor window on the in-memory platform, with a hand-moved clock.
class MonitorSampler : public ::testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    clock.seconds = 3'900'000'000;
    SetRows(
        {DescribedRow("Ethernet", 1'000'000, 200'000), DescribedRow("Loopback", 24'000, 24'000)});
    monitor.Load();
    monitor.Start();
  }

  void SetRows(const std::vector<fake::IfRowSpec>& rows) {
    interfaceTable.table = fake::BuildIfTable(rows);
  }
  fake::FakeForm& form() { return ui.LastForm(); }
  bool Tick() { return form().FireTimer("tmrUpdate"); }
  void ProcessedTick() {
    clock.seconds += 1;
    ASSERT_TRUE(Tick());
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> texts;
    for (const char* label : kLabels) texts.push_back(form().Text(label));
    return texts;
  }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmBandWidth monitor{platform, settings};
};

TEST_F(MonitorSampler, TicksWithinTheSameSecondChangeNothingAndLeaveTheTimerOn) {
  const size_t callsBefore = interfaceTable.calls.size();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Tick());
  EXPECT_EQ(Labels(), std::vector<std::string>(8, ""));
  EXPECT_TRUE(form().TimerEnabled("tmrUpdate"));
  EXPECT_EQ(interfaceTable.calls.size(), callsBefore) << "a gated tick reads nothing";
}

TEST_F(MonitorSampler, TheFirstProcessedTickTakesTheWholeTotalAsItsAmount) {
  ProcessedTick();
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"Received: 1,000 KB", "Sent: 219 KB", "Down: 1000.00 KBS ",
                                      "Up: 218.75 KBS ", "Top download: 1,000.00 KB/s",
                                      "Top upload: 218.75 KB/s", "Avg. download: 500.00 KB/s",
                                      "Avg upload: 109.38 KB/s"}));
  EXPECT_TRUE(form().TimerEnabled("tmrUpdate"));
}

TEST_F(MonitorSampler, TheTopsRestartTheResetTimerOnlyWhenRaised) {
  ProcessedTick();
  const int startsAfterFirst = form().timerStarts["tmrReset"];
  EXPECT_GT(startsAfterFirst, 1) << "Start turned it on and the first tick restarted it";

  // The same amount again: equal to the tops, nothing restarts.
  SetRows({DescribedRow("Ethernet", 2'000'000, 400'000), DescribedRow("Loopback", 48'000, 48'000)});
  ProcessedTick();
  EXPECT_EQ(form().timerStarts["tmrReset"], startsAfterFirst);

  SetRows({DescribedRow("Ethernet", 4'000'000, 400'000), DescribedRow("Loopback", 48'000, 48'000)});
  ProcessedTick();
  EXPECT_GT(form().timerStarts["tmrReset"], startsAfterFirst);
}

TEST_F(MonitorSampler, TheResetTimerClearsTheTopsWithoutTouchingALabel) {
  ProcessedTick();
  const auto before = Labels();
  ASSERT_TRUE(form().FireTimer("tmrReset"));
  EXPECT_EQ(Labels(), before);
  EXPECT_EQ(monitor.Sampler().State().TopDownload, 0);
  ProcessedTick();  // no traffic since
  EXPECT_EQ(form().Text("lblDownloadSpeedTop"), "Top download: 0.00 KB/s");
}

TEST_F(MonitorSampler, TheSelectedInterfaceIsSampledOnItsOwn) {
  form().SetListIndex("cmbInterfaces", 2);
  ProcessedTick();
  EXPECT_EQ(form().Text("lblRecv"), "Received: 23 KB");
  EXPECT_EQ(form().Text("lblDSpeed"), "Down: 23.44 KBS ");
}

TEST_F(MonitorSampler, AnInterfaceThatHasReceivedThreeGigabytesShowsThem) {
  SetRows({DescribedRow("Ethernet", 3'000'000'000u, 0), DescribedRow("Loopback", 0, 0)});
  form().SetListIndex("cmbInterfaces", 1);
  ProcessedTick();
  EXPECT_EQ(form().Text("lblRecv"), "Received: 2,929,688 KB");
}

TEST_F(MonitorSampler, ACounterThatWrapsCountsWhatCameInAndOneThatDropsCountsNothing) {
  SetRows({DescribedRow("Ethernet", 4'294'967'000u, 5'000'000), DescribedRow("Loopback", 0, 0)});
  form().SetListIndex("cmbInterfaces", 1);
  ProcessedTick();
  SetRows({DescribedRow("Ethernet", 200, 1'000), DescribedRow("Loopback", 0, 0)});
  ProcessedTick();
  EXPECT_EQ(form().Text("lblDSpeed"), "Down: 496 BS ");
  EXPECT_EQ(form().Text("lblUSpeed"), "Up: 0 BS ");
  for (const auto& text : Labels()) EXPECT_EQ(text.find('-'), std::string::npos) << text;
}

TEST_F(MonitorSampler, AnEntryTheReadingNoLongerHasCountsZeroAndTheListIsRebuilt) {
  form().SetListIndex("cmbInterfaces", 2);
  SetRows({DescribedRow("Ethernet", 1'000'000, 200'000)});
  ProcessedTick();
  EXPECT_EQ(form().Text("lblRecv"), "Received: 0 KB");
  EXPECT_EQ(form().ListCount("cmbInterfaces"), 2);
  EXPECT_EQ(form().ListIndex("cmbInterfaces"), 0);
}

TEST_F(MonitorSampler, ANewInterfaceRebuildsTheListAndSelectsAllInterfaces) {
  SetRows({DescribedRow("Ethernet", 0, 0), DescribedRow("Loopback", 0, 0),
           DescribedRow("Wi-Fi", 0, 0)});
  form().SetListIndex("cmbInterfaces", 1);
  ProcessedTick();
  EXPECT_EQ(form().ListCount("cmbInterfaces"), 4);
  EXPECT_EQ(form().ListItem("cmbInterfaces", 3), "Wi-Fi");
  EXPECT_EQ(form().ListIndex("cmbInterfaces"), 0);

  // An unchanged count leaves the list and its choice alone.
  form().SetListIndex("cmbInterfaces", 2);
  ProcessedTick();
  EXPECT_EQ(form().ListIndex("cmbInterfaces"), 2);
}

TEST_F(MonitorSampler, AClockSetBackStopsTheTicksUntilItPassesTheLastOneAndForwardGoesOn) {
  ProcessedTick();
  const int64_t last = clock.seconds;
  clock.seconds = last - 3600;
  SetRows({DescribedRow("Ethernet", 2'000'000, 200'000), DescribedRow("Loopback", 24'000, 24'000)});
  EXPECT_TRUE(Tick());
  EXPECT_EQ(form().Text("lblRecv"), "Received: 1,000 KB");
  clock.seconds = last;
  EXPECT_TRUE(Tick());
  EXPECT_EQ(form().Text("lblRecv"), "Received: 1,000 KB");
  clock.seconds = last + 1;
  EXPECT_TRUE(Tick());
  EXPECT_EQ(form().Text("lblRecv"), "Received: 1,977 KB");

  clock.seconds += 7200;
  SetRows({DescribedRow("Ethernet", 2'001'024, 200'000), DescribedRow("Loopback", 24'000, 24'000)});
  EXPECT_TRUE(Tick());
  EXPECT_EQ(form().Text("lblDSpeed"), "Down: 1.00 KBS ");
}

// Translucency follows the foreground at every processed tick while the box is ticked.
TEST_F(MonitorSampler, TheTickedBoxMakesTheWindowTranslucentWhileAnotherWindowIsInFront) {
  const WindowHandle self = form().Handle();
  const auto alpha = [&] {
    return ui.styles[self].extendedStyle & kExStyleLayered ? ui.styles[self].alpha : 255;
  };
  form().SetCheckValue("chkTransparent", 1);

  ui.foreground = 0x9999;  // never in front since the start: stays opaque
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_FALSE(monitor.OpaqueActive());

  ui.foreground = self;
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_TRUE(monitor.OpaqueActive());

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
  form().SetCheckValue("chkTransparent", 0);
  ProcessedTick();
  EXPECT_EQ(alpha(), 255);
  EXPECT_FALSE(monitor.OpaqueActive());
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
