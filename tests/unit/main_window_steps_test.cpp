// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/main.h"
#include "fake/fake_platform.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

constexpr const char* kIni = "C:\\Tools\\Lintrel.ini";

// An ordinary start: the monitor window comes up from the saved settings.
class MainWindowSteps : public testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    fake::IfRowFields ethernet, loopback;
    ethernet.descr = "Ethernet";
    loopback.descr = "Loopback";
    interfaceTable.table = fake::BuildIfTable({ethernet, loopback});
  }
};

// The window as it stands when the message loop starts.
class LoopSnapshotUi : public fake::FakeUi {
 public:
  int RunMessageLoop() override {
    fake::FakeForm& form = FormNamed(frmBandWidth::kName);
    visible = form.Visible();
    left = form.Left(), top = form.Top();
    caption = form.Caption();
    selected = form.ListIndex(frmBandWidth::cmbInterfaces);
    checked = form.CheckValue(frmBandWidth::chkTransparent);
    updating = form.TimerEnabled(frmBandWidth::tmrUpdate);
    topmost = styles[form.Handle()].extendedStyle & kExStyleTopmost;
    return 0;
  }
  bool visible = false, updating = false, topmost = false;
  int left = -1, top = -1, selected = -1, checked = -1;
  std::string caption;
};

TEST_F(MainWindowSteps, TheLoopStartsWithTheWindowShownAtItsSavedPlaceSamplingAndTopmost) {
  LoopSnapshotUi loopUi;
  Platform p{interfaceTable, registry, profiles,   process, clock,
             locale,         loopUi,   notifyIcon, pictures, usage};
  profiles.SetValue(kIni, "General", "BWTop", "2400");
  profiles.SetValue(kIni, "General", "BWLeft", "99999");  // kept on the screen
  profiles.SetValue(kIni, "General", "ConnectionIndex", "2");
  profiles.SetValue(kIni, "General", "Transparent", "True");

  Main(p);

  EXPECT_TRUE(loopUi.visible);
  EXPECT_EQ(loopUi.top, 2400);
  EXPECT_EQ(loopUi.left, loopUi.screenWidth - (5055 + 90));
  EXPECT_EQ(loopUi.caption, "Quen Lintrel");
  EXPECT_EQ(loopUi.selected, 2);
  EXPECT_EQ(loopUi.checked, 1);
  EXPECT_TRUE(loopUi.updating);
  EXPECT_TRUE(loopUi.topmost);
}

TEST_F(MainWindowSteps, ASecondCopyLoadsNoWindowAndAsksTheRunningOneToShowItself) {
  process.claim = CopyClaim::kAnotherCopy;
  for (const bool answered : {true, false}) {
    ui.runningCopyAnswers = answered;
    EXPECT_EQ(Main(platform), 0);
  }
  EXPECT_EQ(ui.showRequestsSent, 2);
  EXPECT_FALSE(ui.listening);
  EXPECT_TRUE(notifyIcon.calls.empty());
  EXPECT_TRUE(interfaceTable.calls.empty());
}

TEST_F(MainWindowSteps, WithNoSafePlaceForTheClaimTheProgramSaysWhyAndDoesNotStart) {
  process.claim = CopyClaim::kRefused;
  process.refusal = "/tmp/lintrel-1000 is a folder of user 1001 with mode 0777";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Main(platform), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lintrel: cannot start: /tmp/lintrel-1000 is a folder of user 1001 with mode 0777\n");
  EXPECT_EQ(ui.showRequestsSent, 0);
  EXPECT_TRUE(ui.forms.empty());
}

// The copy that runs comes to the front, restored, when a later start asks: also from the tray,
// and with no tray left to bring it back.
class ShowRequestUi : public fake::FakeUi {
 public:
  explicit ShowRequestUi(fake::FakeNotifyIcon& tray) : tray_(tray) {}
  int RunMessageLoop() override {
    listeningAtLoop = listening;
    fake::FakeForm& form = FormNamed(frmBandWidth::kName);
    for (const bool trayLeft : {true, false}) {
      tray_.available = trayLeft;
      form.SetState(kStateMinimised);
      form.Hide();
      foreground = 0;

      RaiseShowRequest();

      shownRestoredInFront.push_back(form.Visible() && form.State() == kStateNormal &&
                                     foreground == form.Handle());
    }
    return 0;
  }
  bool listeningAtLoop = false;
  std::vector<bool> shownRestoredInFront;

 private:
  fake::FakeNotifyIcon& tray_;
};

TEST_F(MainWindowSteps, TheRunningCopyListensAndShowsItsWindowRestoredWhenAsked) {
  ShowRequestUi showUi{notifyIcon};
  Platform p{interfaceTable, registry, profiles,   process, clock,
             locale,         showUi,   notifyIcon, pictures, usage};
  Main(p);
  EXPECT_TRUE(showUi.listeningAtLoop);
  EXPECT_EQ(showUi.shownRestoredInFront, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace lintrel
