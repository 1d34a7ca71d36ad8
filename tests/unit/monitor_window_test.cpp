// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

using namespace std::string_literals;

constexpr const char* kIni = "C:\\Tools\\Lintrel.ini";

using fake::DescribedRow;

// The monitor window on the in-memory platform, loaded and started as the program does it.
class MonitorWindow : public ::testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    clock.seconds = 3'900'000'000;
    SetRows(
        {DescribedRow("Ethernet"), DescribedRow("Wi-Fi", 0, 0, false), DescribedRow("Loopback")});
    skin.Load();
  }

  void SetRows(const std::vector<fake::IfRowFields>& rows) {
    interfaceTable.table = fake::BuildIfTable(rows);
  }

  void LoadAndStart() {
    monitor.Load();
    monitor.Start();
  }

  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }

  // Moves the clock on one second and lets the timer tick: one processed tick.
  void ProcessedTick() {
    clock.seconds += 1;
    ASSERT_TRUE(form().FireTimer(frmBandWidth::tmrUpdate));
  }

  std::vector<std::string> ListEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < form().ListCount(frmBandWidth::cmbInterfaces); ++i)
      entries.push_back(form().ListItem(frmBandWidth::cmbInterfaces, i));
    return entries;
  }

  bool IconShown() { return notifyIcon.shown.count({form().Handle(), 1u}) == 1; }

  Settings settings{profiles, locale, kIni};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

TEST_F(MonitorWindow, LoadShowsTheWindowAndAddsTheTrayIconWithTheProductNameAsTip) {
  monitor.Load();
  EXPECT_TRUE(form().Visible());
  EXPECT_GE(ui.doEventsCalls, 1);
  ASSERT_EQ(notifyIcon.calls.size(), 1u);
  const NotifyIconData& data = notifyIcon.calls[0].data;
  EXPECT_EQ(notifyIcon.calls[0].message, NotifyIcon::kAdd);
  EXPECT_EQ(data.cbSize, 88u);
  EXPECT_EQ(data.hWnd, form().Handle());
  EXPECT_EQ(data.uID, 1u);
  EXPECT_EQ(data.uFlags, 7u);
  EXPECT_EQ(data.uCallbackMessage, 0x200u);
  EXPECT_EQ(data.hIcon, notifyIcon.ProgramIcon());
  EXPECT_EQ(std::string(data.szTip, sizeof data.szTip), "Quen Lintrel\0"s + std::string(51, ' '));
}

TEST_F(MonitorWindow, LoadLaysTheHoldersSkinOverTheWholeWindowBehindEveryControl) {
  monitor.Load();
  const fake::FakeForm::Placed& image = form().Placement(frmBandWidth::IMGB);
  EXPECT_EQ(image.picture, ui.FormNamed(frmSkin::kName).Placement(frmSkin::IMGB).picture);
  ASSERT_NE(image.picture, nullptr);
  EXPECT_EQ(image.left, 0);
  EXPECT_EQ(image.top, 0);
  EXPECT_EQ(image.width, form().Width());
  EXPECT_EQ(image.height, form().Height());
  EXPECT_EQ(form().DrawingOrder().front(), frmBandWidth::IMGB);
  EXPECT_EQ(pictures.decodes, 1);
}

// Its size the end-to-end pictures carry; the minimise box is the way to the tray.
TEST_F(MonitorWindow, LayoutOffersMinimiseNotMaximiseAndTheCaptionStaysEmptyUntilStart) {
  const FormLayout layout = frmBandWidth::Layout();
  EXPECT_TRUE(layout.minButton);
  EXPECT_FALSE(layout.maxButton);
  monitor.Load();
  EXPECT_EQ(form().Caption(), "");
  monitor.Start();
  EXPECT_EQ(form().Caption(), "Quen Lintrel");
}

TEST_F(MonitorWindow, StartListsAllInterfacesThenEachDescriptionCutAtItsNul) {
  LoadAndStart();
  EXPECT_EQ(ListEntries(),
            (std::vector<std::string>{"All Interfaces", "Ethernet", "Wi-Fi ", "Loopback"}));
  EXPECT_TRUE(form().TimerEnabled(frmBandWidth::tmrUpdate));
  EXPECT_TRUE(form().TimerEnabled(frmBandWidth::tmrReset));
}

TEST_F(MonitorWindow, StartSelectsTheSavedEntryWhenTheListHasIt) {
  const struct {
    int16_t saved;
    int selected;
  } cases[] = {{0, 0}, {3, 3}, {4, 0}, {-1, 0}, {1, 1}};
  for (const auto& c : cases) {
    fake::FakeUi freshUi;
    Platform p{interfaceTable, registry, profiles, process, clock,
               locale,         freshUi,  notifyIcon, pictures, usage};
    Settings s{profiles, locale, kIni};
    frmSkin freshSkin{p};
    freshSkin.Load();
    frmBandWidth window{p, s, freshSkin};
    window.Load();
    MonitorSettings saved;
    saved.connectionIndex = c.saved;
    window.ApplySettings(saved);
    window.Start();
    EXPECT_EQ(freshUi.FormNamed(frmBandWidth::kName).ListIndex(frmBandWidth::cmbInterfaces),
              c.selected)
        << "saved " << c.saved;
  }
}

TEST_F(MonitorWindow, AFailedTableReadListsAllInterfacesAlone) {
  interfaceTable.failWith = 50;
  LoadAndStart();
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{"All Interfaces"}));
}

TEST_F(MonitorWindow, MinimisingHidesTheWindowAndTheIconStays) {
  LoadAndStart();
  form().SetState(kStateMinimised);
  EXPECT_FALSE(form().Visible());
  EXPECT_TRUE(IconShown());
}

TEST_F(MonitorWindow, WithoutANotificationAreaAMinimisedWindowStaysInTheTaskBar) {
  notifyIcon.available = false;
  LoadAndStart();
  form().SetState(kStateMinimised);
  EXPECT_TRUE(form().Visible());
  EXPECT_EQ(form().State(), kStateMinimised);
}

TEST_F(MonitorWindow, WithoutANotificationAreaTheWindowsRightClickOffersTheTrayMenuToExit) {
  LoadAndStart();
  form().RightClick();
  EXPECT_TRUE(form().popups.empty()) << "beside a tray the window's right click opens nothing";

  notifyIcon.available = false;  // the tray's panel went away
  EXPECT_TRUE(form().RequestClose(kUnloadFormControlMenu));
  EXPECT_TRUE(form().Visible()) << "the close box hides the window into the task bar only";
  EXPECT_EQ(form().State(), kStateMinimised);
  form().SetState(kStateNormal);  // brought back from the task bar
  form().RightClick();
  EXPECT_EQ(form().popups, std::vector<std::string>{frmBandWidth::mnuTray});

  ui.messageBoxAnswer = kIdCancel;
  form().ChooseMenu(frmBandWidth::mnuExit);
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_FALSE(process.exitStatus.has_value());
  ui.messageBoxAnswer = kIdOk;
  form().ChooseMenu(frmBandWidth::mnuExit);
  EXPECT_EQ(process.exitStatus, 0);
}

TEST_F(MonitorWindow, ACloseRequestSavesIsRefusedAndHidesTheWindowWhileSamplingGoesOn) {
  for (int mode : {kUnloadFormControlMenu, kUnloadTaskManager}) {
    fake::FakeUi freshUi;
    FakeProfileFiles freshProfiles;
    Platform p{interfaceTable, registry, freshProfiles, process, clock,
               locale,         freshUi,  notifyIcon,    pictures, usage};
    Settings s{freshProfiles, locale, kIni};
    frmSkin freshSkin{p};
    freshSkin.Load();
    frmBandWidth window{p, s, freshSkin};
    window.Load();
    window.Start();
    fake::FakeForm& f = freshUi.FormNamed(frmBandWidth::kName);
    f.Move(1500, 2400);
    f.SetListIndex(frmBandWidth::cmbInterfaces, 2);
    f.SetCheckValue(frmBandWidth::chkTransparent, 1);
    EXPECT_TRUE(f.RequestClose(mode)) << "mode " << mode;
    EXPECT_EQ(freshProfiles.Value(kIni, "General", "BWTop"), "2400");
    EXPECT_EQ(freshProfiles.Value(kIni, "General", "BWLeft"), "1500");
    EXPECT_EQ(freshProfiles.Value(kIni, "General", "ConnectionIndex"), "2");
    EXPECT_EQ(freshProfiles.Value(kIni, "General", "Transparent"), "True");
    EXPECT_EQ(f.State(), kStateMinimised);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.TimerEnabled(frmBandWidth::tmrUpdate));
    EXPECT_FALSE(process.exitStatus.has_value());
  }
}

TEST_F(MonitorWindow, TheEndOfTheLogOnSavesRemovesTheIconAndEnds) {
  LoadAndStart();
  form().RequestClose(kUnloadAppWindows);
  EXPECT_TRUE(profiles.Value(kIni, "General", "BWTop").has_value());
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(process.exitStatus, 0);
}

TEST_F(MonitorWindow, ExitAsksFirstAndCancelLeavesEverything) {
  LoadAndStart();
  ui.messageBoxAnswer = kIdCancel;
  form().ChooseMenu(frmBandWidth::mnuExit);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].text, "Do you really want to close this application?");
  EXPECT_EQ(ui.questions[0].caption, "Lintrel");
  EXPECT_EQ(ui.questions[0].buttons, kMbOkCancel);
  EXPECT_TRUE(IconShown());
  EXPECT_FALSE(process.exitStatus.has_value());
}

TEST_F(MonitorWindow, ExitWithOkSavesRemovesTheIconAndEnds) {
  LoadAndStart();
  form().SetCheckValue(frmBandWidth::chkTransparent, 1);
  form().SetListIndex(frmBandWidth::cmbInterfaces, 3);
  ui.messageBoxAnswer = kIdOk;
  form().ChooseMenu(frmBandWidth::mnuExit);
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(process.exitStatus, 0);
  ASSERT_EQ(profiles.batches.size(), 1u);
  EXPECT_EQ(profiles.Value(kIni, "General", "ConnectionIndex"), "3");
  EXPECT_EQ(profiles.Value(kIni, "General", "Transparent"), "True");
}

// What the user changes is in the file at once, whatever way the program ends afterwards: one
// batch of the four keys for each choice.
TEST_F(MonitorWindow, ChoosingAnEntryOrClickingTheBoxSavesAtOnce) {
  LoadAndStart();
  form().ChooseEntry(frmBandWidth::cmbInterfaces, 2);
  ASSERT_EQ(profiles.batches.size(), 1u);
  EXPECT_EQ(profiles.Value(kIni, "General", "ConnectionIndex"), "2");
  EXPECT_EQ(profiles.Value(kIni, "General", "Transparent"), "False");

  form().ClickBox(frmBandWidth::chkTransparent);
  ASSERT_EQ(profiles.batches.size(), 2u);
  EXPECT_EQ(profiles.Value(kIni, "General", "Transparent"), "True");
  form().ClickBox(frmBandWidth::chkTransparent);
  ASSERT_EQ(profiles.batches.size(), 3u);
  EXPECT_EQ(profiles.Value(kIni, "General", "Transparent"), "False");
  EXPECT_EQ(profiles.Value(kIni, "General", "ConnectionIndex"), "2");
}

TEST_F(MonitorWindow, ADragIsSavedOnceWhenTheWindowHasStoodStillAndOnlyWhenItMoved) {
  LoadAndStart();
  std::vector<std::pair<int, int>> drag;
  for (int step = 1; step <= 200; ++step) drag.emplace_back(15 * step, 30 * step);
  form().Drag(drag);
  EXPECT_TRUE(profiles.batches.empty()) << "saved while the window was still moving";
  EXPECT_EQ(form().TimerInterval(frmBandWidth::tmrSavePlace), 500);
  // Each move started the wait again: one wake is left for the whole drag.
  EXPECT_EQ(form().timerStarts[frmBandWidth::tmrSavePlace], 200);

  EXPECT_TRUE(form().FireTimer(frmBandWidth::tmrSavePlace));
  ASSERT_EQ(profiles.batches.size(), 1u);
  EXPECT_EQ(profiles.Value(kIni, "General", "BWLeft"), "3000");
  EXPECT_EQ(profiles.Value(kIni, "General", "BWTop"), "6000");
  EXPECT_FALSE(form().FireTimer(frmBandWidth::tmrSavePlace)) << "the wait did not end";

  // Moved away and back, or moved by the program to where it stands: nothing new to write.
  form().Drag({{4500, 4500}, {3000, 6000}});
  EXPECT_TRUE(form().FireTimer(frmBandWidth::tmrSavePlace));
  EXPECT_EQ(profiles.batches.size(), 1u);
}

TEST_F(MonitorWindow, TheSavedPlaceMovedToAtTheStartIsNotWrittenAgain) {
  profiles.SetValue(kIni, "General", "BWLeft", "1500");
  profiles.SetValue(kIni, "General", "BWTop", "750");
  monitor.Load();
  monitor.ApplySettings(settings.LoadSettings(monitor.Fit()));
  form().Move(settings.SavedLeft, settings.SavedTop);
  monitor.Start();
  EXPECT_TRUE(form().FireTimer(frmBandWidth::tmrSavePlace));
  EXPECT_TRUE(profiles.batches.empty());
}

TEST_F(MonitorWindow, TrayEventsActOnlyWhileTheWindowIsMinimised) {
  for (int twipsPerPixel : {15, 12}) {
    fake::FakeUi freshUi;
    freshUi.twipsPerPixel = twipsPerPixel;
    Platform p{interfaceTable, registry, profiles, process, clock,
               locale,         freshUi,  notifyIcon, pictures, usage};
    frmSkin freshSkin{p};
    freshSkin.Load();
    frmBandWidth window{p, settings, freshSkin};
    window.Load();
    window.Start();
    fake::FakeForm& f = freshUi.FormNamed(frmBandWidth::kName);
    const auto event = [&](int n) { f.MouseMove(static_cast<float>(n * twipsPerPixel)); };

    event(514);  // a real mouse move over the shown window
    EXPECT_TRUE(f.popups.empty());

    f.SetState(kStateMinimised);
    freshUi.foreground = 0;
    event(517);
    EXPECT_EQ(f.popups, std::vector<std::string>{frmBandWidth::mnuTray});
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(freshUi.foreground, f.Handle());

    event(513);
    event(512);
    EXPECT_FALSE(f.Visible());

    freshUi.foreground = 0;
    event(514);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.State(), kStateNormal);
    EXPECT_EQ(freshUi.foreground, f.Handle());

    f.SetState(kStateMinimised);
    event(515);
    EXPECT_TRUE(f.Visible()) << "tpp " << twipsPerPixel;
    EXPECT_EQ(f.State(), kStateNormal);
  }
}

TEST_F(MonitorWindow, RestoreFromTheMenuShowsTheWindowNormallyInFront) {
  LoadAndStart();
  form().SetState(kStateMinimised);
  form().ChooseMenu(frmBandWidth::mnuRestore);
  EXPECT_TRUE(form().Visible());
  EXPECT_EQ(form().State(), kStateNormal);
  EXPECT_EQ(ui.foreground, form().Handle());
}

TEST_F(MonitorWindow, TheTransparentLabelSavesThenLoadsTheSettings) {
  LoadAndStart();
  form().Move(300, 2400);
  form().SetCheckValue(frmBandWidth::chkTransparent, 2);
  form().Click(frmBandWidth::lblAuto);
  EXPECT_EQ(profiles.Value(kIni, "General", "Transparent"), "True");
  EXPECT_EQ(settings.SavedTop, 2400);
  EXPECT_EQ(settings.SavedLeft, 300);
  EXPECT_EQ(form().CheckValue(frmBandWidth::chkTransparent), 1);
}

TEST_F(MonitorWindow, AMonitorGoneWhileRunningBringsTheWindowBackAtOnceWithoutSaving) {
  const TwipsRect left{0, 0, 28800, 16200}, right{28800, 0, 28800, 16200};
  ui.monitors = {left, right};
  LoadAndStart();
  form().SetOuterSize(5145, 1830);
  form().Move(40000, 3000);
  form().DisplayChange();
  EXPECT_EQ(form().Left(), 40000) << "a window on a monitor stays where it is";

  ui.monitors = {left};
  form().DisplayChange();
  EXPECT_EQ(form().Left(), 28800 - 5145);
  EXPECT_EQ(form().Top(), 3000);
  form().FireTimer(frmBandWidth::tmrSavePlace);  // the end of the move, if it counted as one
  EXPECT_FALSE(profiles.FileExists(kIni)) << "the user's saved place stays";
}

TEST_F(MonitorWindow, ARestoreFromTheTrayNeverShowsTheWindowOffTheScreen) {
  LoadAndStart();
  form().SetOuterSize(5145, 1830);
  form().Move(20000, 3000);
  form().SetState(kStateMinimised);
  ui.screenWidth = 12000;  // the resolution lowered while the window waited in the tray
  form().ChooseMenu(frmBandWidth::mnuRestore);
  EXPECT_TRUE(form().Visible());
  EXPECT_EQ(form().Left(), 12000 - 5145);

  form().Move(20000, 3000);
  form().SetState(kStateMinimised);
  form().MouseMove(514.0f * ui.twipsPerPixel);
  EXPECT_EQ(form().Left(), 12000 - 5145);
}

}  // namespace
}  // namespace lintrel
