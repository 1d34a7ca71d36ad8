// SPDX-License-Identifier: MIT
// What either window backend's custom control does for the core's Command: its kept image as
// shown, the focus lines, transparency, a new size, and the events it raises. Each backend's
// test program runs these cases against its real windows; what only one backend has stays in
// its own suite.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "backend/window_backend.h"
#include "fake/recorded_control_events.h"
#include "platform/custom_control.h"

namespace lintrel::test {
namespace {

using Log = fake::RecordedControlEvents::Log;

constexpr Rgb kFormColour{0, 192, 192};

class CustomControlContract : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetEvents(&events);
    backend->Open(*form);
    events.log.clear();
  }
  void TearDown() override { host.SetEvents(nullptr); }

  Rgb Shows(int x, int y) { return backend->ControlShows(*form, x, y); }

  std::unique_ptr<WindowBackend> backend = MakeWindowBackend();
  struct : FormEvents {
  } formEvents;
  fake::RecordedControlEvents events;
  std::unique_ptr<Form> form = backend->TheUi().CreateForm(CustomControlLayout(), formEvents);
  CustomControlHost& host = form->CustomControl("cmdOwn");
  DrawingSurface& surface = host.Surface();
};

// Dotted lines: every other pixel inverted from the line's start, the end point left out, each
// line on its own (a pixel two lines share is inverted twice); the kept image keeps its pixels.
TEST_F(CustomControlContract, FocusLinesInvertEveryOtherPixelOverTheImageWhichKeepsItsPixels) {
  surface.Clear();
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{200, 100, 50}));
  surface.SetFocusLines({{4, 4, 36, 4}, {4, 4, 4, 16}});
  surface.Refresh();
  backend->Settle();
  const Rgb plain{200, 100, 50}, inverted{55, 155, 205};
  EXPECT_EQ(Shows(4, 4), plain) << "two lines' common pixel is inverted twice";
  for (int x = 6; x < 36; x += 2) EXPECT_EQ(Shows(x, 4), inverted) << x;
  for (int x = 5; x < 36; x += 2) EXPECT_EQ(Shows(x, 4), plain) << x;
  EXPECT_EQ(Shows(36, 4), plain) << "the end point is not on the line";
  for (int y = 6; y < 16; y += 2) EXPECT_EQ(Shows(4, y), inverted) << y;
  for (int y = 5; y < 16; y += 2) EXPECT_EQ(Shows(4, y), plain) << y;
  EXPECT_EQ(Shows(4, 16), plain);
  surface.SetFocusLines({});
  backend->Settle();
  EXPECT_EQ(Shows(6, 4), plain);
  EXPECT_EQ(Shows(4, 6), plain);
  EXPECT_EQ(Shows(4, 14), plain);
}

TEST_F(CustomControlContract, ATransparentControlShowsWhatLiesBehindIt) {
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{0, 0, 0}));
  surface.SetFocusLines({{4, 4, 36, 4}});
  surface.Refresh();
  surface.SetStyle(BackStyle::Transparent);
  backend->Settle();
  const std::pair<int, int> behind[] = {{10, 10}, {30, 14}, {16, 14}, {30, 20}};
  for (const auto& [x, y] : behind)
    EXPECT_EQ(backend->FormShows(*form, x, y), kFormColour) << x << "," << y;
  surface.SetStyle(BackStyle::Opaque);
  backend->Settle();
  EXPECT_EQ(backend->FormShows(*form, 30, 20), (Rgb{0, 0, 0}));
}

TEST_F(CustomControlContract, ANewSizeIsANewImageWhichTheControlHearsOf) {
  form->MoveControl("cmdOwn", 150, 150, 900, 300);
  EXPECT_EQ(surface.PixelWidth(), 60);
  form->MoveControl("cmdOwn", 300, 300, 900, 300);
  EXPECT_EQ(events.log, Log{"resize"}) << "a move alone is no new size";
  surface.FillRows(0, 60, 0, std::vector<Rgb>(20, Rgb{1, 2, 3}));
  surface.Refresh();
  backend->Settle();
  // The last column, in the bottom row: the button covers the top rows' end on the screen.
  EXPECT_EQ(Shows(59, 19), (Rgb{1, 2, 3}));
}

TEST_F(CustomControlContract, ARightPressLeavesTheFocusWhereItWas) {
  backend->RightClickControl(*form, 5, 6);
  EXPECT_EQ(events.log, (Log{"down 2 75,90", "up 2 75,90"}));
  EXPECT_TRUE(backend->FocusOnOther(*form));
}

TEST_F(CustomControlContract, TheTimerTicksAndThePointerIsOverTheControlOnlyWhereItIs) {
  host.StartTimer(20);
  EXPECT_TRUE(backend->Eventually([&] { return events.ticks >= 2; }));
  backend->PointerToControl(*form, 20, 10);
  EXPECT_TRUE(host.PointerOverControl());
  backend->PointerToControl(*form, 45, 10);
  EXPECT_FALSE(host.PointerOverControl());
}

}  // namespace

FormLayout CustomControlLayout() {
  FormLayout layout;
  layout.name = "frmCustom";
  layout.clientWidth = 1500;
  layout.clientHeight = 750;
  layout.backColour = kFormColour;
  layout.controls = {PlacedControl("cmdOwn", ControlKind::Custom, 150, 150, 600, 300),
                     PlacedControl("cmdOther", ControlKind::Button, 900, 150, 450, 300)};
  return layout;
}

}  // namespace lintrel::test
