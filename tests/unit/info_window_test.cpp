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
    return interfaceTable.ReadingsSince();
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
    if (call.result == fake::FakeInterfaceTable::kNoError) described.push_back(call.descriptionsShown);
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
    int readings;
  } cases[] = {
      {"nothing chosen", -1, false, 1},  // no interface to read about
      {"the platform gives no table", 2, true, 1 + kInfoLineCount},  // every line tries its own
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
    EXPECT_EQ(ProcessedTick(), c.readings);
    EXPECT_EQ(InfoLines(), kEthernetLines);
    interfaceTable.SetRows(TwoInterfaces());
  }
}

// The tick's own reading lists the interfaces as the list shows them; the lines' readings find
// links before the chosen one come, go and trade places, as under churn.
TEST_F(InfoWindow, EveryLineDescribesTheChosenLinkWhereverTheLinesReadingsHaveIt) {
  Choose(2);
  monitorForm().Click(frmBandWidth::cmdInfo);
  const std::vector<fake::IfRowFields> two = TwoInterfaces();
  fake::IfRowFields other = fake::DescribedRow("veth0", 5, 6);
  other.index = 40;
  const std::vector<std::vector<fake::IfRowFields>> orders = {
      {two[1], two[0]}, {two[0], other, two[1]}, {other, two[1]}};
  for (int line = 0; line < kInfoLineCount; ++line) {
    interfaceTable.tablesAfterFill.push_back(
        fake::BuildIfTable(orders[static_cast<size_t>(line) % orders.size()]));
  }
  interfaceTable.tablesAfterFill.push_back(fake::BuildIfTable(two));
  ProcessedTick();
  EXPECT_EQ(InfoLines(), kEthernetLines);
}

// The chosen link goes between the tick's own reading and the lines' readings: the window says
// so on line 0 and shows nothing of it on the others; the next tick lists the links anew.
TEST_F(InfoWindow, AChosenLinkThatWentAwayShowsNoLineOfIt) {
  Choose(2);
  monitorForm().Click(frmBandWidth::cmdInfo);
  ProcessedTick();
  ASSERT_EQ(InfoLines(), kEthernetLines);

  // Lines 0 to 4 still find it; line 5's reading is the first without it.
  interfaceTable.SetRows(TwoInterfaces(1));
  for (int reading = 0; reading < 5; ++reading) {
    interfaceTable.tablesAfterFill.push_back(fake::BuildIfTable(TwoInterfaces(1)));
  }
  interfaceTable.tablesAfterFill.push_back(fake::BuildIfTable({TwoInterfaces().front()}));
  EXPECT_EQ(ProcessedTick(), 1 + 6) << "no line after the one that missed it is read";
  EXPECT_EQ(monitorForm().ListIndex(frmBandWidth::cmbInterfaces), 2)
      << "the tick's own reading had it";
  Lines gone(kInfoLineCount, "");
  gone[0] = " The interface went away.";
  EXPECT_EQ(InfoLines(), gone);

  ProcessedTick();
  EXPECT_EQ(monitorForm().ListIndex(frmBandWidth::cmbInterfaces), 0);
  gone[0] = " No interface selected.";
  EXPECT_EQ(InfoLines(), gone);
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
             fakes.locale,         loopUi,         fakes.notifyIcon, fakes.pictures,
             fakes.usage};
  fakes.interfaceTable.SetRows(TwoInterfaces());
  Main(p);
  EXPECT_EQ(loopUi.names, (std::vector<std::string>{"frmSkin", "frmBandWidth", "frmBWInfo"}));
  EXPECT_TRUE(loopUi.infoHidden);
  EXPECT_EQ(fakes.pictures.decodes, 1);
}

}  // namespace
}  // namespace lintrel
