// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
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

  void SetRows(const std::vector<fake::IfRowSpec>& rows) {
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

TEST_F(MonitorWindow, LayoutGivesTheClientAreaAndAnEmptyCaptionUntilStart) {
  const FormSpec layout = frmBandWidth::Layout();
  EXPECT_EQ(layout.clientWidth, 5055);
  EXPECT_EQ(layout.clientHeight, 1500);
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

TEST_F(MonitorWindow, ExitWithOkRemovesTheIconAndEndsWithoutSaving) {
  LoadAndStart();
  ui.messageBoxAnswer = kIdOk;
  form().ChooseMenu(frmBandWidth::mnuExit);
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(process.exitStatus, 0);
  EXPECT_FALSE(profiles.FileExists(kIni));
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

}  // namespace
}  // namespace lintrel
