// SPDX-License-Identifier: MIT
// The tray icon's tip: the product's name, the chosen entry's current amounts and today's bytes,
// given to the icon each second its text changes, today's bytes read from the store only when
// the entry, the day or the store's contents changed under the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "monitor/tray_tip.h"

namespace lintrel {
namespace {

constexpr uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;

TEST(TrayTipText, TheAmountsInTheLargestUnitBelowWhichTheyStay) {
  const struct {
    TrayTipFigures figures;
    const char* decimal;
    const char* text;
  } cases[] = {
      {{0, 0, std::nullopt}, ".", "Quen Lintrel\nDown 0 B/s, up 0 B/s"},
      {{0, 0, 0}, ".", "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 0 B"},
      {{1260, 300, 45 * kMB + 630 * kKB}, ".",
       "Quen Lintrel\nDown 1.2 KB/s, up 300 B/s\nToday 45.6 MB"},
      {{1023, 1024, 1023}, ".", "Quen Lintrel\nDown 1023 B/s, up 1.0 KB/s\nToday 1023 B"},
      // Rounded to one decimal, a figure just below the next unit reads 1024.0.
      {{kMB - 1, kMB, 5 * kGB}, ".", "Quen Lintrel\nDown 1024.0 KB/s, up 1.0 MB/s\nToday 5.0 GB"},
      {{3 * kKB / 2, 0, 1536 * kGB}, ",", "Quen Lintrel\nDown 1,5 KB/s, up 0 B/s\nToday 1,5 TB"},
      {{std::numeric_limits<uint64_t>::max(), 0, std::numeric_limits<uint64_t>::max()}, ".",
       "Quen Lintrel\nDown 16.0 EB/s, up 0 B/s\nToday 16.0 EB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrayTipText(c.figures, c.decimal), c.text);
  }
  // The widest figures the text can hold, with a one-byte decimal sign: the record's 63 bytes.
  const TrayTipFigures widest{kMB - 1, kGB - 1, kMB - 1};
  EXPECT_LE(TrayTipText(widest, ".").size(), 63u) << TrayTipText(widest, ".");
}

const UsageInterface kEth{"eth0", ""};
const UsageInterface kWlan{"wlan0", ""};
// 2027-03-01 as days since 1970.
constexpr int32_t kMarch1 = 20878;

fake::IfRowFields Link(const UsageInterface& link, uint32_t index, uint64_t in) {
  fake::IfRowFields row = fake::Row64(link.name.c_str(), index, in, in / 10);
  row.name = link.name;
  row.type = 6;
  return row;
}

// The window running on 2027-03-01 from `beforeMidnight` seconds before its end, over eth0 and
// wlan0; the store holds 1,000 bytes of eth0 today and 5,000 of wlan0.
struct TipMeter : fake::FakePlatform {
  explicit TipMeter(int64_t beforeMidnight) {
    clock.seconds = (kMarch1 + 25569LL + 1) * 86400 - beforeMidnight;
    usage.days[{kEth, kMarch1}] = {900, 100};
    usage.days[{kWlan, kMarch1}] = {5000, 0};
    interfaceTable.SetRows({Link(kEth, 2, 0), Link(kWlan, 3, 0)});
    skin.Load();
    monitor.Load();
    monitor.Start();
  }
  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  // A second passes in which eth0 received `in` bytes and sent a tenth of them.
  void Second(uint64_t in) {
    received += in;
    interfaceTable.SetRows({Link(kEth, 2, received), Link(kWlan, 3, 0)});
    clock.Run(1000);
    form().FireTimer(frmBandWidth::tmrUpdate);
  }
  std::string Tip() {
    const NotifyIconData& icon = notifyIcon.shown.at({form().Handle(), 1u});
    return std::string(icon.szTip, strnlen(icon.szTip, sizeof icon.szTip));
  }
  int Modifies() { return notifyIcon.modifies; }

  uint64_t received = 0;
  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

// Some seconds of a script, each with `in` bytes: what happens before them, then the tip after
// them, how often the icon was given a tip in them and how often the store was read.
struct Step {
  std::function<void(TipMeter&)> before;
  uint64_t in;
  int seconds;
  const char* tip;
  int modifies, reads;
};

void Play(const char* name, int64_t beforeMidnight, const std::vector<Step>& steps) {
  TipMeter meter(beforeMidnight);
  testing::internal::CaptureStderr();  // a refusing store is said there
  int second = 0;
  for (const Step& step : steps) {
    if (step.before) step.before(meter);
    const int modifies = meter.Modifies();
    const int reads = meter.usage.reads;
    for (int i = 0; i < step.seconds; ++i) meter.Second(step.in);
    second += step.seconds;
    EXPECT_EQ(meter.Tip(), step.tip) << name << ", second " << second;
    EXPECT_EQ(meter.Modifies() - modifies, step.modifies) << name << ", second " << second;
    EXPECT_EQ(meter.usage.reads - reads, step.reads) << name << ", second " << second;
  }
  testing::internal::GetCapturedStderr();
}

const std::function<void(TipMeter&)> kNothing;

TEST(TrayTipRefresh, EachSecondsAmountsAndTodayCountedOnWithoutReadingTheStore) {
  Play("traffic and idle", 3600,
       {
           // The first tick compares nothing; today is the store's.
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 5.9 KB", 1, 1},
           {kNothing, 2000, 1, "Quen Lintrel\nDown 2.0 KB/s, up 200 B/s\nToday 8.0 KB", 1, 0},
           {kNothing, 2000, 1, "Quen Lintrel\nDown 2.0 KB/s, up 200 B/s\nToday 10.2 KB", 1, 0},
           {kNothing, 2010, 1, "Quen Lintrel\nDown 2.0 KB/s, up 201 B/s\nToday 12.3 KB", 1, 0},
           {kNothing, 2011, 1, "Quen Lintrel\nDown 2.0 KB/s, up 201 B/s\nToday 14.5 KB", 1, 0},
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 14.5 KB", 1, 0},
           {kNothing, 0, 30, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 14.5 KB", 0, 0},
       });
}

TEST(TrayTipRefresh, TheStoreIsReadAgainForAnotherEntryAfterEachWriteAndAtMidnight) {
  const auto chooseEth = [](TipMeter& m) {
    m.form().SetListIndex(frmBandWidth::cmbInterfaces, 1);
  };
  const auto anotherRecorder = [](TipMeter& m) { m.usage.days[{kEth, kMarch1}].first += 4096; };
  Play("entry, write, midnight", 120,
       {
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 5.9 KB", 1, 1},
           // eth0 alone, its 1,000 bytes; the choice's tick compares nothing.
           {chooseEth, 1024, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 1000 B", 1, 1},
           {kNothing, 1024, 1, "Quen Lintrel\nDown 1.0 KB/s, up 102 B/s\nToday 2.1 KB", 1, 0},
           // Another recorder writes meanwhile: the window sees it after its own write, whose
           // minute began at its first reading. What it wrote matches what the tip counted.
           {anotherRecorder, 0, 57, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 2.1 KB", 1, 0},
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 7.2 KB", 1, 1},
           {kNothing, 0, 58, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 7.2 KB", 0, 0},
           // Midnight: the new day has nothing yet.
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 0 B", 1, 1},
           {kNothing, 100, 1, "Quen Lintrel\nDown 100 B/s, up 10 B/s\nToday 110 B", 1, 1},
       });
}

TEST(TrayTipRefresh, TodayIsLeftOutWhileTheStoreCannotBeReadOrRefusesTheBytes) {
  const auto refuseWrites = [](TipMeter& m) { m.usage.failWrites = true; };
  const auto refuseReads = [](TipMeter& m) {
    m.usage.failWrites = false;
    m.usage.failReads = true;
  };
  const auto mend = [](TipMeter& m) { m.usage.failReads = false; };
  Play("refusing store", 3600,
       {
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 5.9 KB", 1, 1},
           {refuseWrites, 1000, 1, "Quen Lintrel\nDown 1000 B/s, up 100 B/s\nToday 6.9 KB", 1, 0},
           {kNothing, 0, 58, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 6.9 KB", 1, 0},
           // The minute's write is refused: the store would not hold the bytes counted.
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s", 1, 0},
           {refuseReads, 2010, 1, "Quen Lintrel\nDown 2.0 KB/s, up 201 B/s", 1, 0},
           // Other figures that read the same are not given again.
           {kNothing, 2015, 1, "Quen Lintrel\nDown 2.0 KB/s, up 201 B/s", 0, 0},
           {kNothing, 0, 57, "Quen Lintrel\nDown 0 B/s, up 0 B/s", 1, 0},
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s", 0, 1},
           {mend, 0, 59, "Quen Lintrel\nDown 0 B/s, up 0 B/s", 0, 0},
           // The next write holds what was refused.
           {kNothing, 0, 1, "Quen Lintrel\nDown 0 B/s, up 0 B/s\nToday 11.3 KB", 1, 1},
       });
}

}  // namespace
}  // namespace lintrel
