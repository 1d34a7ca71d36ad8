// SPDX-License-Identifier: MIT
// The usage window: today, yesterday, this month and last month for the monitor window's entry,
// the last 30 days as bars, and a store that cannot be read said on its last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "usage/frmUsage.h"
#include "usage/usage_summary.h"

namespace lintrel {
namespace {

const UsageInterface kEth{"eth0", ""};
const UsageInterface kLo{"lo", ""};
// 2027-03-01 and 2027-02-28 as days since 1970.
constexpr int32_t kMarch1 = 20878;
constexpr int32_t kFeb28 = kMarch1 - 1;

bool Any(const UsageInterface&) { return true; }

TEST(UsageSummary, TodayYesterdayAndTheMonthsFromTheDays) {
  const std::vector<UsageTotal> days = {
      {kEth, kMarch1, 100, 10},    {kEth, kFeb28, 200, 20},   {kEth, kMarch1 - 28, 1, 2},
      {kEth, kMarch1 - 29, 5, 5},  // 2027-01-31: last in the chart, no part of either month
      {kEth, kMarch1 - 30, 7, 7},  // before the chart
  };
  const UsageSummary summary = SummariseUsage(days, kMarch1, Any);
  EXPECT_EQ(summary.today, (UsageBytes{100, 10}));
  EXPECT_EQ(summary.yesterday, (UsageBytes{200, 20}));
  EXPECT_EQ(summary.thisMonth, (UsageBytes{100, 10}));
  EXPECT_EQ(summary.lastMonth, (UsageBytes{201, 22}));
  ASSERT_EQ(summary.lastDays.size(), 30u);
  EXPECT_EQ(summary.lastDays[0], (UsageBytes{5, 5}));
  EXPECT_EQ(summary.lastDays[1], (UsageBytes{1, 2}));
  EXPECT_EQ(summary.lastDays[28], (UsageBytes{200, 20}));
  EXPECT_EQ(summary.lastDays[29], (UsageBytes{100, 10}));
  EXPECT_EQ(SummaryFirstDay(kMarch1), kMarch1 - 29) << "the chart reaches further than February";
  EXPECT_EQ(SummaryFirstDay(kMarch1 + 30), kMarch1 - 28) << "on the 31st, February's first";
}

fake::IfRowFields Row(const char* name, uint32_t index, uint32_t type) {
  fake::IfRowFields row = fake::Row64(name, index, 0, 0);
  row.name = name;
  row.type = type;
  return row;
}

struct UsageMeter : fake::FakePlatform {
  UsageMeter() {
    clock.seconds = (kMarch1 + 25569LL) * 86400 + 3600;  // 2027-03-01 01:00 local
    interfaceTable.SetRows({Row("eth0", 2, 6), Row("lo", 1, 24)});
    usage.days[{kEth, kMarch1}] = {3 << 20, 1 << 20};
    usage.days[{kLo, kMarch1}] = {9 << 20, 9 << 20};
    usage.days[{kEth, kFeb28}] = {1 << 30, 0};
    skin.Load();
    monitor.Load();
    monitor.Start();
  }
  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  fake::FakeForm& window() { return ui.FormNamed(frmUsage::kName); }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

TEST(UsageWindow, TheTrayMenusUsageShowsTheChosenEntrysFigures) {
  UsageMeter meter;
  const FormLayout layout = frmBandWidth::Layout();
  const auto& items = layout.menus.at(0).items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].name, frmBandWidth::mnuRestore) << "the entries there were stay first";
  EXPECT_EQ(items[1].name, frmBandWidth::mnuUsage);
  EXPECT_EQ(items[1].caption, "&Usage");

  meter.form().ChooseMenu(frmBandWidth::mnuUsage);
  fake::FakeForm& window = meter.window();
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(window.Text(frmUsage::lblToday), " Today: 3.00 MiB down, 1.00 MiB up")
      << "All Interfaces, without the loopback";
  EXPECT_EQ(window.Text(frmUsage::lblYesterday), " Yesterday: 1.00 GiB down, 0.00 KiB up");
  EXPECT_EQ(window.Text(frmUsage::lblThisMonth), " This month: 3.00 MiB down, 1.00 MiB up");
  EXPECT_EQ(window.Text(frmUsage::lblLastMonth), " Last month: 1.00 GiB down, 0.00 KiB up");
  EXPECT_EQ(window.Text(frmUsage::lblCause), "");

  // The chart: today's received bar a third of yesterday's, which is the whole height.
  const auto fills =
      window.ControlHost(frmUsage::picDays).surface.CallsOf(fake::DrawCall::FillRows);
  ASSERT_EQ(fills.size(), 4u) << "the black ground, yesterday's bar, today's two";
  const int height = window.ControlHost(frmUsage::picDays).surface.height;
  EXPECT_EQ(fills[1].rows.size(), static_cast<size_t>(height));
  EXPECT_EQ(fills[1].rows.front(), RgbFromHex(0x00FF00));
  EXPECT_EQ(fills[2].rows.size(), static_cast<size_t>(std::max(1, height * 3 / 1024)));
  EXPECT_EQ(fills[3].rows.front(), RgbFromHex(0xFF8000));
  EXPECT_GT(fills[2].left, fills[1].left) << "today stands right of yesterday";

  // The loopback chosen: its own figures at the next tick.
  meter.form().SetListIndex(frmBandWidth::cmbInterfaces, 2);
  meter.clock.Run(1000);
  meter.form().FireTimer(frmBandWidth::tmrUpdate);
  EXPECT_EQ(window.Text(frmUsage::lblToday), " Today: 9.00 MiB down, 9.00 MiB up");
  EXPECT_EQ(window.Text(frmUsage::lblEntry).rfind(" lo ", 0), 0u);
}

TEST(UsageWindow, AStoreThatCannotBeReadIsSaidOnTheWindow) {
  UsageMeter meter;
  meter.usage.failReads = true;
  meter.form().ChooseMenu(frmBandWidth::mnuUsage);
  EXPECT_EQ(meter.window().Text(frmUsage::lblCause), " usage.sqlite: disk I/O error");
  meter.usage.failReads = false;
  meter.clock.Run(1000);
  meter.form().FireTimer(frmBandWidth::tmrUpdate);
  EXPECT_EQ(meter.window().Text(frmUsage::lblCause), "");
  EXPECT_EQ(meter.window().Text(frmUsage::lblToday), " Today: 3.00 MiB down, 1.00 MiB up");
}

TEST(UsageWindow, ClosingItHidesIt) {
  UsageMeter meter;
  meter.form().ChooseMenu(frmBandWidth::mnuUsage);
  EXPECT_TRUE(meter.window().RequestClose(kUnloadFormControlMenu));
  EXPECT_FALSE(meter.window().Visible());
}

}  // namespace
}  // namespace lintrel
