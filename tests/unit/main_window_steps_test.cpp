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
    fake::IfRowSpec ethernet, loopback;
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

TEST_F(MainWindowSteps, ASecondCopyLoadsNoWindow) {
  process.anotherCopy = true;
  EXPECT_EQ(Main(platform), 0);
  EXPECT_TRUE(notifyIcon.calls.empty());
  EXPECT_TRUE(interfaceTable.calls.empty());
}

}  // namespace
}  // namespace lintrel
