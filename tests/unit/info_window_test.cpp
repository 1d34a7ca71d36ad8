// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "app/settings.h"
#include "fake/fake_platform.h"
#include "info/frmBWInfo.h"
#include "unit/info_fixture.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

using Lines = std::vector<std::string>;
using test::kEthernetLines;
using test::TwoInterfaces;

// The monitor window loaded and started as Main does it, over two interfaces.
class InfoWindow : public ::testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    clock.seconds = 3'900'000'000;
    interfaceTable.SetRows(TwoInterfaces());
    skin.Load();
    monitor.Load();
    monitor.Start();
  }

  fake::FakeForm& monitorForm() { return ui.FormNamed(frmBandWidth::kName); }
  fake::FakeForm& info() { return ui.FormNamed(frmBWInfo::kName); }

  Lines InfoLines() {
    Lines lines;
    for (int i = 0; i < kInfoLineCount; ++i) lines.push_back(info().Text(frmBWInfo::lblInfo(i)));
    return lines;
  }

  void Choose(int entry) { monitorForm().SetListIndex(frmBandWidth::cmbInterfaces, entry); }

  // One processed tick; the number of readings of the interface table it took.
  int ProcessedTick() {
    interfaceTable.calls.clear();
    clock.seconds += 1;
    EXPECT_TRUE(monitorForm().FireTimer(frmBandWidth::tmrUpdate));
    int readings = 0;
    for (const auto& call : interfaceTable.calls) readings += call.withBuffer ? 0 : 1;
    return readings;
  }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

TEST_F(InfoWindow, StartLoadsItHiddenOnceWithItsCaptionTheSharedSkinAndEmptyLines) {
  EXPECT_FALSE(info().Visible());
  EXPECT_EQ(info().Caption(), "Quen Lintrel Lintrel Interface Info");
  const fake::FakeForm::Placed& image = info().Placement(frmBWInfo::IMGB);
  EXPECT_EQ(image.left, 0);
  EXPECT_EQ(image.top, 0);
  EXPECT_EQ(image.width, info().Width());
  EXPECT_EQ(image.height, info().Height());
  EXPECT_EQ(info().DrawingOrder().front(), frmBWInfo::IMGB);
  // One picture, decoded once, on the monitor window and the information window.
  EXPECT_EQ(pictures.decodes, 1);
  EXPECT_EQ(image.picture, monitorForm().Placement(frmBandWidth::IMGB).picture);
  EXPECT_EQ(InfoLines(), Lines(kInfoLineCount, ""));
  EXPECT_EQ(info().Text(frmBWInfo::Label6), "Interface Information:");

  // The next references load nothing again.
  monitorForm().Click(frmBandWidth::cmdInfo);
  ProcessedTick();
  EXPECT_EQ(ui.formsMade, 3);  // the holder, the monitor window, the information window
}

// The system's default place may lie under the monitor window, which stays above every other:
// the information window first opens beside it, on the work area of its screen, and keeps the
// place the user gives it afterwards.
TEST_F(InfoWindow, ItFirstOpensBesideTheMonitorWindowWithinItsScreensWorkArea) {
  ui.workArea = TwipsRect{0, 390, 15360, 11130};
  monitorForm().Move(9000, 390);
  monitorForm().Click(frmBandWidth::cmdInfo);
  const int left = info().Left(), top = info().Top(), width = info().Width();
  EXPECT_EQ(left, 9000 - width) << "to the left, the right side has no room";
  EXPECT_EQ(top, 390);
  EXPECT_TRUE(info().Visible());

  info().RequestClose(kUnloadFormControlMenu);
  info().Move(300, 6000);
  monitorForm().Click(frmBandWidth::cmdInfo);
  EXPECT_EQ(info().Left(), 300);
  EXPECT_EQ(info().Top(), 6000);
}

TEST_F(InfoWindow, TheLayoutGivesTheWindowItsSizeColourAndNoMinimiseOrMaximise) {
  const FormSpec layout = frmBWInfo::Layout();
  EXPECT_EQ(layout.clientWidth, 4620);
  EXPECT_EQ(layout.clientHeight, 3960);
  EXPECT_FALSE(layout.minButton);
  EXPECT_FALSE(layout.maxButton);
  EXPECT_FALSE(layout.centred);
  EXPECT_EQ(layout.backColour, RgbFromHex(0x00C0C0));
  EXPECT_EQ(layout.caption, "");
}

TEST_F(InfoWindow, HiddenItReadsNothingAndWritesNothing) {
  Choose(2);
  EXPECT_EQ(ProcessedTick(), 1) << "the monitor's own reading only";
  EXPECT_EQ(InfoLines(), Lines(kInfoLineCount, ""));
}

TEST_F(InfoWindow, ShownEachLineOfTheChosenInterfaceTakesAReadingOfItsOwn) {
  Choose(2);
  monitorForm().Click(frmBandWidth::cmdInfo);
  EXPECT_TRUE(info().Visible());
  EXPECT_EQ(ProcessedTick(), 1 + kInfoLineCount);
  EXPECT_EQ(InfoLines(), kEthernetLines);
  // Of all the tick's readings, only the description line's asks for current descriptions.
  std::vector<bool> described;
  for (const auto& call : interfaceTable.calls) {
    if (!call.withBuffer) described.push_back(call.descriptionsShown);
  }
  std::vector<bool> expected(1 + kInfoLineCount, false);
  expected[1 + kDescriptionLine] = true;
  EXPECT_EQ(described, expected);

  // The next processed tick shows the interface as it stands then.
  interfaceTable.SetRows(TwoInterfaces(7294968296));
  ProcessedTick();
  EXPECT_EQ(info().Text(frmBWInfo::lblInfo(4)), "Bytes Received: 7,294,968,296");
}

TEST_F(InfoWindow, AllInterfacesWritesLineZeroAloneAndKeepsTheOthers) {
  Choose(2);
  monitorForm().Click(frmBandWidth::cmdInfo);
  ProcessedTick();
  Choose(0);
  EXPECT_EQ(ProcessedTick(), 1);
  Lines expected = kEthernetLines;
  expected[0] = " No interface selected.";
  EXPECT_EQ(InfoLines(), expected);
}

TEST_F(InfoWindow, NothingChosenOrNoTableChangesNoLine) {
  const struct {
    const char* what;
    int entry;
    bool tableFails;
  } cases[] = {
      {"nothing chosen", -1, false},
      {"the platform gives no table", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    interfaceTable.failWith.reset();
    Choose(2);
    monitorForm().Click(frmBandWidth::cmdInfo);
    ProcessedTick();
    ASSERT_EQ(InfoLines(), kEthernetLines);

    interfaceTable.SetRows(TwoInterfaces(1));
    if (c.tableFails) interfaceTable.failWith = 50;
    Choose(c.entry);
    EXPECT_EQ(ProcessedTick(), 1 + kInfoLineCount) << "every line still tries its own reading";
    EXPECT_EQ(InfoLines(), kEthernetLines);
    interfaceTable.SetRows(TwoInterfaces());
  }
}

// The table as the monitor window's own reading of a tick finds it, then with the second
// interface gone: the entry chosen in the list is missing from the lines' readings.
class LosingTable : public InterfaceTableService {
 public:
  explicit LosingTable(fake::FakeInterfaceTable& table) : table_(table) {}
  uint32_t GetIfTable(uint8_t* buffer, uint32_t* size, bool order) override {
    const uint32_t result = table_.GetIfTable(buffer, size, order);
    if (buffer && result == 0 && losing) {
      losing = false;
      table_.SetRows({TwoInterfaces().front()});
    }
    return result;
  }
  uint32_t GetIfTable2(std::vector<IfOctets64>& rows) override { return table_.GetIfTable2(rows); }
  bool losing = false;

 private:
  fake::FakeInterfaceTable& table_;
};

TEST(InfoWindowLosingAnInterface, AnEntryTheLinesReadingsLackChangesNoLine) {
  fake::FakePlatform fakes;
  LosingTable table{fakes.interfaceTable};
  Platform p{table,        fakes.registry, fakes.profiles,   fakes.process, fakes.clock,
             fakes.locale, fakes.ui,       fakes.notifyIcon, fakes.pictures};
  fakes.interfaceTable.SetRows(TwoInterfaces());
  Settings settings{fakes.profiles, fakes.locale, "Lintrel.ini"};
  frmSkin skin{p};
  skin.Load();
  frmBandWidth monitor{p, settings, skin};
  monitor.Load();
  monitor.Start();
  fake::FakeForm& form = fakes.ui.FormNamed(frmBandWidth::kName);
  fake::FakeForm& info = fakes.ui.FormNamed(frmBWInfo::kName);
  form.SetListIndex(frmBandWidth::cmbInterfaces, 2);
  form.Click(frmBandWidth::cmdInfo);
  fakes.clock.seconds += 1;
  form.FireTimer(frmBandWidth::tmrUpdate);
  ASSERT_EQ(info.Text(frmBWInfo::lblInfo(0)), kEthernetLines[0]);

  fakes.interfaceTable.SetRows(TwoInterfaces(1));
  table.losing = true;
  fakes.clock.seconds += 1;
  form.FireTimer(frmBandWidth::tmrUpdate);
  EXPECT_EQ(form.ListIndex(frmBandWidth::cmbInterfaces), 2) << "the tick's own reading had it";
  for (int i = 0; i < kInfoLineCount; ++i)
    EXPECT_EQ(info.Text(frmBWInfo::lblInfo(i)), kEthernetLines[static_cast<size_t>(i)]) << i;
}

TEST_F(InfoWindow, ACloseRequestHidesItAndTheNextShowingHasTheSameLinesWithoutANewLoad) {
  Choose(2);
  monitorForm().Click(frmBandWidth::cmdInfo);
  ProcessedTick();
  for (int mode : {kUnloadFormControlMenu, kUnloadTaskManager}) {
    EXPECT_TRUE(info().RequestClose(mode)) << "mode " << mode;
    EXPECT_FALSE(info().Visible());
    EXPECT_EQ(ProcessedTick(), 1) << "a hidden window is not refreshed";
    info().SetCaption("changed");
    monitorForm().Click(frmBandWidth::cmdInfo);
    EXPECT_TRUE(info().Visible());
    EXPECT_EQ(info().Caption(), "changed") << "the load step ran again";
    EXPECT_EQ(InfoLines(), kEthernetLines);
  }
  EXPECT_EQ(pictures.decodes, 1);
  EXPECT_EQ(ui.formsMade, 3);
}

TEST_F(InfoWindow, TheEndOfTheSessionPassesIt) {
  monitorForm().Click(frmBandWidth::cmdInfo);
  EXPECT_FALSE(info().RequestClose(kUnloadAppWindows));
  EXPECT_FALSE(info().Visible());
}

TEST_F(InfoWindow, ItGoesWithTheMonitorWindow) {
  monitorForm().Click(frmBandWidth::cmdInfo);
  {
    frmBandWidth second{platform, settings, skin};
    second.Load();
    second.Start();
    EXPECT_EQ(ui.forms.size(), 5u);
  }
  EXPECT_EQ(ui.forms.size(), 3u) << "the second monitor window left its information window";
}

// Main's order: the holder first, then the monitor window; the information window with Start.
TEST(InfoWindowFromMain, TheProgramDecodesTheSkinOnceForBothWindows) {
  class LoopSnapshotUi : public fake::FakeUi {
   public:
    int RunMessageLoop() override {
      for (fake::FakeForm* form : forms) names.push_back(form->layout.name);
      infoHidden = !FormNamed(frmBWInfo::kName).Visible();
      return 0;
    }
    std::vector<std::string> names;
    bool infoHidden = false;
  };
  fake::FakePlatform fakes;
  LoopSnapshotUi loopUi;
  Platform p{fakes.interfaceTable, fakes.registry, fakes.profiles,   fakes.process, fakes.clock,
             fakes.locale,         loopUi,         fakes.notifyIcon, fakes.pictures};
  fakes.interfaceTable.SetRows(TwoInterfaces());
  Main(p);
  EXPECT_EQ(loopUi.names, (std::vector<std::string>{"frmSkin", "frmBandWidth", "frmBWInfo"}));
  EXPECT_TRUE(loopUi.infoHidden);
  EXPECT_EQ(fakes.pictures.decodes, 1);
}

}  // namespace
}  // namespace lintrel
