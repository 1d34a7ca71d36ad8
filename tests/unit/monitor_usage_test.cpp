// SPDX-License-Identifier: MIT
// The monitor window records usage from its ticks: written once a minute and at its way out; a
// store that refuses leaves the window as it is and is said once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", ""};

fake::IfRowFields Eth(uint64_t in, uint64_t out) {
  fake::IfRowFields row = fake::Row64("Ethernet", 2, in, out);
  row.name = kEth.name;
  row.type = 6;
  return row;
}

struct RecordingMeter : fake::FakePlatform {
  RecordingMeter() {
    clock.seconds = 3'900'000'000;
    // The store has recorded before: the first reading's counters count from 0.
    usage.marks[{"boot-0", {"wlan0", ""}}] = UsageMark{};
    interfaceTable.SetRows({Eth(0, 0)});
    skin.Load();
    monitor.Load();
    monitor.Start();
  }
  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  // A second passes and `in` bytes more have come, `in / 10` gone.
  void Second(uint64_t in) {
    received += in;
    interfaceTable.SetRows({Eth(received, received / 10)});
    clock.Run(1000);
    form().FireTimer(frmBandWidth::tmrUpdate);
  }
  uint64_t Recorded() {
    uint64_t total = 0;
    for (const auto& [key, bytes] : usage.days) total += key.first == kEth ? bytes.first : 0;
    return total;
  }

  uint64_t received = 0;
  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

TEST(MonitorUsage, TheTicksAreWrittenOnceAMinuteAndAtTheEndOfTheSession) {
  RecordingMeter meter;
  // The first tick's reading starts the minute.
  for (int second = 1; second <= 60; ++second) meter.Second(1000);
  EXPECT_EQ(meter.Recorded(), 0u) << "nothing written within the first minute";
  meter.Second(1000);
  EXPECT_EQ(meter.Recorded(), 61'000u);
  meter.Second(500);
  EXPECT_EQ(meter.Recorded(), 61'000u);
  // Bytes after the last tick: the way out reads them.
  meter.interfaceTable.SetRows({Eth(61'800, 6'180)});
  meter.form().RequestClose(kUnloadAppWindows);
  EXPECT_EQ(meter.process.exitStatus, 0);
  EXPECT_EQ(meter.Recorded(), 61'800u) << "the way out writes the last seconds";
}

TEST(MonitorUsage, ExitFromTheMenuWritesToo) {
  RecordingMeter meter;
  meter.Second(700);
  meter.ui.messageBoxAnswer = kIdOk;
  meter.form().ChooseMenu(frmBandWidth::mnuExit);
  EXPECT_EQ(meter.process.exitStatus, 0);
  EXPECT_EQ(meter.Recorded(), 700u);
}

TEST(MonitorUsage, AStoreThatRefusesIsSaidOnceAndTheWindowGoesOn) {
  RecordingMeter meter;
  meter.usage.failWrites = true;
  testing::internal::CaptureStderr();
  for (int second = 1; second <= 200; ++second) meter.Second(1000);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "lintrel: usage is not recorded: usage.sqlite: disk I/O error\n");
  EXPECT_EQ(meter.form().Text(frmBandWidth::lblDSpeed).rfind("Down: 1000 BS", 0), 0u)
      << meter.form().Text(frmBandWidth::lblDSpeed);
  EXPECT_EQ(meter.Recorded(), 0u);

  meter.usage.failWrites = false;
  meter.Second(1000);
  meter.form().RequestClose(kUnloadAppWindows);
  EXPECT_EQ(meter.Recorded(), 201'000u) << "what was refused is written once the store takes it";
}

}  // namespace
}  // namespace lintrel
