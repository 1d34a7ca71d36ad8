// SPDX-License-Identifier: MIT
// The Win32 backend's custom control: its kept image as the screen shows it, and the events its
// window raises, the access key among them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend/window_backend.h"
#include "fake/recorded_control_events.h"
#include "platform/custom_control.h"
#include "platform/desktop.h"
#include "platform/win32/desktop/win32_custom_control.h"
#include "platform/win32/desktop/windows_api.h"
#include "win32_test_ui.h"

namespace lintrel {
namespace {

using win32::test::Pattern;
using win32::test::Settle;
using win32::test::TheUi;
using Log = fake::RecordedControlEvents::Log;
using RecordedEvents = fake::RecordedControlEvents;

// The shared form with a list beside: a list takes the typing, as no button does.
FormLayout CustomLayout() {
  FormLayout layout = test::CustomControlLayout();
  layout.controls.push_back(
      PlacedControl("cmbList", ControlKind::DropDownList, 900, 450, 450, 300));
  return layout;
}

class Win32CustomControl : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetEvents(&events);
    form->Move(1500, 1500);
    form->Show();
    SetForegroundWindow(Form());
    Settle();
    SetFocus(Child(L"Button"));
    Settle();
    events.log.clear();
  }
  void TearDown() override { host.SetEvents(nullptr); }

  HWND Form() { return reinterpret_cast<HWND>(form->Handle()); }
  HWND Child(const wchar_t* className) {
    return FindWindowExW(Form(), nullptr, className, nullptr);
  }
  HWND Own() { return Child(L"LintrelCustom"); }
  // The screen's pixel at (x, y) of the control.
  Rgb At(int x, int y) {
    POINT point{x, y};
    ClientToScreen(Own(), &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  }
  // A message as the message loop takes it from the queue.
  void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam = 0) {
    PostMessageW(to, message, wParam, lParam);
    Settle();
  }

  struct : FormEvents {
    int escapes = 0;
    void OnEscapeKey() override { ++escapes; }
  } formEvents;
  RecordedEvents events;
  std::unique_ptr<lintrel::Form> form = TheUi().CreateForm(CustomLayout(), formEvents);
  CustomControlHost& host = form->CustomControl("cmdOwn");
  DrawingSurface& surface = host.Surface();
};

TEST_F(Win32CustomControl, TheKeptImageShowsItsRowsAndCopiesAndComesBackUncovered) {
  ASSERT_EQ(surface.PixelWidth(), 40);
  ASSERT_EQ(surface.PixelHeight(), 20);
  surface.Clear();
  std::vector<Rgb> rows;
  for (int i = 0; i < 19; ++i) rows.push_back({static_cast<uint8_t>(10 * i), 100, 200});
  surface.FillRows(0, 39, 0, rows);
  // Columns 4 to 7 of a 16 x 4 pattern, stretched four times over 16 pixels.
  surface.StretchCopy(*Pattern(16, 4, 8, 5), {4, 0, 8, 4}, {20, 0, 36, 4});
  surface.Refresh();
  Settle();
  for (int y = 4; y < 19; ++y)
    EXPECT_EQ(At(5, y), (Rgb{static_cast<uint8_t>(10 * y), 100, 200})) << y;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(At(39, 10), (Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}));
  for (int x = 20; x < 36; ++x) {
    const auto column = static_cast<uint8_t>((4 + (x - 20) / 4) * 8);
    EXPECT_EQ(At(x, 2), (Rgb{column, 16, 5})) << x;
  }
  EXPECT_EQ(At(36, 2), (Rgb{20, 100, 200})) << "the copy ran past its destination";

  // A window over it and away again: what shows is what was kept, and the control is not asked.
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 2000,
                               2000, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  Settle();
  DestroyWindow(cover);
  Settle();
  EXPECT_EQ(At(5, 10), (Rgb{100, 100, 200}));
  EXPECT_EQ(At(24, 2), (Rgb{40, 16, 5}));
  EXPECT_TRUE(events.log.empty());
}

// At a new DPI the kept image is made again at the control's new size, and the owner is asked
// to draw it, also when the size comes out the same; text is measured in the font at that DPI.
TEST_F(Win32CustomControl, ADpiChangeMakesTheImageAgainAtTheNewSizeAndAsksTheOwnerToDraw) {
  const int textAt96 = surface.TextHeight("Go", 40);
  const struct {
    int dpi, width, height;
  } cases[] = {{192, 80, 40}, {97, 40, 20}, {120, 50, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    events.log.clear();
    // The form's 1500 x 750 twips and room for its frame.
    RECT outer{};
    GetWindowRect(Form(), &outer);
    outer.right = outer.left + MulDiv(1500, c.dpi, 1440) + 40;
    outer.bottom = outer.top + MulDiv(750, c.dpi, 1440) + 60;
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&outer));
    Settle();
    EXPECT_EQ(events.log, Log{"resize"});
    ASSERT_EQ(surface.PixelWidth(), c.width);
    ASSERT_EQ(surface.PixelHeight(), c.height);
    EXPECT_EQ(surface.TwipsPerPixelX(), 1440 / c.dpi);
    surface.FillRows(c.width - 2, c.width, c.height - 2, std::vector<Rgb>(2, Rgb{9, 80, 160}));
    surface.Refresh();
    Settle();
    EXPECT_EQ(At(c.width - 1, c.height - 1), (Rgb{9, 80, 160})) << "the new image's corner";
  }
  EXPECT_GT(surface.TextHeight("Go", 50), textAt96) << "the font at 120 dpi";
}

TEST_F(Win32CustomControl, TheMouseStaysWithTheControlFromTheLeftPressToTheReleaseOffIt) {
  Post(Own(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
  Post(Own(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  EXPECT_EQ(GetCapture(), Own());
  EXPECT_EQ(GetFocus(), Own());
  Post(Own(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-4, 6));
  Post(Own(), WM_LBUTTONUP, 0, MAKELPARAM(-4, 6));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(events.log, (Log{"move 0 75,90", "down 1 75,90", "focus", "move 1 -60,90",
                             "up 1 -60,90"}));
  events.log.clear();
  SetFocus(Child(L"Button"));
  EXPECT_EQ(events.log, Log{"lost focus"});
}

TEST_F(Win32CustomControl, TheMessageLoopRoutesTheAccessKeyAsADialogRoutesItsMnemonics) {
  host.SetAccessKey("g");
  const struct {
    UINT message;
    wchar_t key;
    const wchar_t* focus;  // class of the control with the focus; none: the form itself
    bool routed;
  } cases[] = {
      {WM_SYSCHAR, L'g', L"Button", true},      // Alt and the key anywhere in the window
      {WM_SYSCHAR, L'G', L"ComboBox", true},    // in either case
      {WM_CHAR, L'g', L"Button", true},         // alone, where the focus takes no typing
      {WM_CHAR, L'G', L"LintrelCustom", true},  // the control itself
      {WM_CHAR, L'g', L"ComboBox", false},      // a list takes the typing
      {WM_CHAR, L'g', nullptr, false},          // no control has the focus
      {WM_SYSCHAR, L'h', L"Button", false},     // another key
      {WM_CHAR, L' ', L"LintrelCustom", false},
  };
  for (const auto& c : cases) {
    HWND focus = c.focus ? Child(c.focus) : Form();
    SetFocus(focus);
    Settle();
    events.log.clear();
    Post(focus, c.message, c.key);
    const Log wanted = !c.routed        ? Log{}
                       : focus == Own() ? Log{"access key"}
                                        : Log{"focus", "access key"};
    EXPECT_EQ(events.log, wanted) << c.message << " " << static_cast<char>(c.key) << " on "
                                  << (c.focus ? "a control" : "the form");
  }
  host.SetAccessKey("");
  SetFocus(Child(L"Button"));
  events.log.clear();
  Post(Child(L"Button"), WM_SYSCHAR, L'g');
  EXPECT_TRUE(events.log.empty()) << "a key taken back still reached the control";
}

// Return and Space reach the focused control as a push button takes them, once a press; Escape
// on the control or on the form itself is the form's.
TEST_F(Win32CustomControl, ReturnAndSpaceReachTheFocusedControlAndEscapeTheWindow) {
  constexpr LPARAM kRepeated = LPARAM{1} << 30;
  host.SetFocus();
  Settle();
  EXPECT_EQ(GetFocus(), Own());
  EXPECT_EQ(events.log, Log{"focus"});
  events.log.clear();
  Post(Own(), WM_KEYDOWN, VK_RETURN);
  Post(Own(), WM_KEYDOWN, VK_SPACE);
  Post(Own(), WM_KEYDOWN, VK_SPACE, kRepeated);
  Post(Own(), WM_KEYDOWN, 'H');
  EXPECT_EQ(events.log, (Log{"key 13", "key 32"}));
  EXPECT_EQ(formEvents.escapes, 0);
  Post(Own(), WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(formEvents.escapes, 1);
  SetFocus(Form());
  Post(Form(), WM_KEYDOWN, VK_ESCAPE);
  Post(Form(), WM_KEYDOWN, VK_ESCAPE, kRepeated);
  EXPECT_EQ(formEvents.escapes, 2);
  EXPECT_EQ(events.log, (Log{"key 13", "key 32", "lost focus"}));
}

}  // namespace
}  // namespace lintrel
