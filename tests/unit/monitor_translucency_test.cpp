// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "monitor/frmBandWidth.h"
#include "monitor/translucency.h"

namespace lintrel {
namespace {

// The monitor window on the in-memory platform, started over one interface.
struct Meter : fake::FakePlatform {
  Meter() {
    clock.seconds = 3'900'000'000;
    interfaceTable.table = fake::BuildIfTable({fake::DescribedRow("Ethernet")});
    skin.Load();
    monitor.Load();
    monitor.Start();
  }
  fake::FakeForm& form() { return ui.FormNamed(frmBandWidth::kName); }
  // The window's opacity as the screen shows it: 255 for a window that is not layered.
  int Alpha() {
    const fake::FakeWindowStyle& style = ui.styles[form().Handle()];
    return style.extendedStyle & kExStyleLayered ? style.alpha : 255;
  }

  Settings settings{profiles, locale, "Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

enum class Front { Self, Other };

// The box and the window in front before a processed tick, and the opacity after it.
struct Step {
  int box;
  Front front;
  int alpha;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
};

TEST(MonitorTranslucency, TheBoxAndTheWindowInFrontGiveTheOpacityAtEachTick) {
  const Case cases[] = {
      {"ticked, never in front since the start: opaque", {{1, Front::Other, 255}}},
      {"ticked: translucent while another window is in front, opaque while it is",
       {{1, Front::Self, 255}, {1, Front::Other, 120}, {1, Front::Self, 255},
        {1, Front::Other, 120}}},
      {"unticked after the window had the input: opaque whatever is in front",
       {{0, Front::Self, 255}, {0, Front::Other, 255}, {0, Front::Self, 255},
        {0, Front::Other, 255}}},
      {"unticked while translucent: opaque though another window stays in front",
       {{1, Front::Self, 255}, {1, Front::Other, 120}, {0, Front::Other, 255},
        {0, Front::Self, 255}, {0, Front::Other, 255}}},
      {"unticked while in front, then another window in front: opaque; ticked again: translucent",
       {{1, Front::Self, 255}, {0, Front::Self, 255}, {0, Front::Other, 255},
        {1, Front::Other, 120}, {1, Front::Self, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Meter meter;
    const WindowHandle self = meter.form().Handle();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      meter.form().SetCheckValue(frmBandWidth::chkTransparent, step.box);
      meter.ui.foreground = step.front == Front::Self ? self : WindowHandle{0x9999};
      meter.clock.seconds += 1;
      ASSERT_TRUE(meter.form().FireTimer(frmBandWidth::tmrUpdate));
      EXPECT_EQ(meter.Alpha(), step.alpha) << "after step " << i + 1;
    }
  }
}

}  // namespace
}  // namespace lintrel
