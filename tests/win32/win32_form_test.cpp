// SPDX-License-Identifier: MIT
// The Win32 backend's forms as the screen shows them and as their owners hear them: the form's
// colour and its images' pictures behind the child windows, labels without a background over
// them, the drawing order, and the news of a window closed for good.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32/desktop/win32_form.h"
#include "platform/win32/desktop/windows_api.h"
#include "win32_test_ui.h"

namespace lintrel {
namespace {

using win32::test::kTeal;
using win32::test::Pattern;
using win32::test::Settle;
using win32::test::TheUi;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

struct HeardEvents : FormEvents {
  bool refuse = false;
  int closed = 0, activated = 0, contextMenus = 0, moves = 0, showRequests = 0;
  std::vector<std::string> clicks;
  std::function<void()> whenClosed;
  bool OnQueryUnload(int /*unloadMode*/) override { return refuse; }
  void OnClosed() override {
    ++closed;
    if (whenClosed) whenClosed();
  }
  void OnActivate() override { ++activated; }
  void OnContextMenu() override { ++contextMenus; }
  void OnMove() override { ++moves; }
  void OnShowRequest() override { ++showRequests; }
  void OnClick(const std::string& control) override { clicks.push_back(control); }
};

Rgb PatternAt(int x, int y, uint8_t tag) {
  return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), tag};
}

// 120 x 100 pixels at 96 dpi: two overlapping images, a label without a background over the
// first, and two overlapping black-and-red labels.
FormLayout PaintedLayout() {
  FormLayout layout;
  layout.name = "frmPainted";
  layout.clientWidth = 1800;
  layout.clientHeight = 1500;
  layout.backColour = kTeal;
  ControlLayout see = PlacedControl("lblSee", ControlKind::Label, 150, 150, 600, 285);
  see.backStyle = BackStyle::Transparent;
  see.foreColour = kYellow;
  see.caption = "WWW";
  ControlLayout under = PlacedControl("lblUnder", ControlKind::Label, 1050, 900, 450, 450);
  under.backColour = kBlack;
  ControlLayout over = PlacedControl("lblOver", ControlKind::Label, 1200, 1050, 450, 450);
  over.backColour = Rgb{255, 0, 0};
  layout.controls = {PlacedControl("IMGA", ControlKind::Image, 150, 150, 600, 450),
                     PlacedControl("IMGB", ControlKind::Image, 600, 150, 600, 300),
                     see,
                     under,
                     over};
  return layout;
}

class Win32Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    form->Move(1500, 1500);
    form->SetPicture("IMGA", Pattern(60, 20, 4, 7));  // wider and lower than its image
    form->SetPicture("IMGB", Pattern(40, 40, 4, 9));
    form->Show();
    Settle();
  }

  // The screen's pixel at (x, y) of the client area.
  Rgb At(int x, int y) {
    POINT point{x, y};
    ClientToScreen(reinterpret_cast<HWND>(form->Handle()), &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  }

  // How many pixels of a client rectangle are not the first image's picture.
  int OffThePicture(int left, int top, int right, int bottom) {
    int off = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) off += !(At(x, y) == PatternAt(x - 10, y - 10, 7));
    return off;
  }

  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(PaintedLayout(), events);
};

TEST_F(Win32Painting, PicturesShowOnePixelToOnePixelCutAtTheirImagesOverTheFormsColour) {
  EXPECT_EQ(At(5, 5), kTeal);
  EXPECT_EQ(At(10, 10), PatternAt(0, 0, 7));
  EXPECT_EQ(At(38, 28), PatternAt(28, 18, 7));
  EXPECT_EQ(At(20, 35), kTeal) << "below the picture, inside its image";
  // The second image is later in the table: it lies over the first where they meet.
  EXPECT_EQ(At(45, 12), PatternAt(5, 2, 9));
  EXPECT_EQ(At(75, 35), kTeal) << "the second picture is cut at its image's bottom";
}

TEST_F(Win32Painting, ALabelWithoutABackgroundShowsThePictureAroundItsText) {
  int text = 0;
  for (int y = 10; y < 29; ++y)
    for (int x = 10; x < 35; ++x) text += At(x, y) == kYellow;
  EXPECT_GT(text, 0);
  EXPECT_LT(OffThePicture(10, 10, 35, 29), 25 * 19 / 2);
  // A new text is drawn over the picture, not over the old text.
  form->SetText("lblSee", "");
  Settle();
  EXPECT_EQ(OffThePicture(10, 10, 35, 29), 0);
}

TEST_F(Win32Painting, SendToBackAndMoveChangeWhatShows) {
  EXPECT_EQ(At(82, 72), Rgb(255, 0, 0)) << "the later label lies over the earlier";
  form->SendToBack("lblOver");
  form->SendToBack("IMGB");
  Settle();
  EXPECT_EQ(At(82, 72), kBlack);
  EXPECT_EQ(At(45, 12), PatternAt(35, 2, 7));
  form->MoveControl("IMGA", 0, 0, 1800, 1500);
  Settle();
  EXPECT_EQ(At(5, 5), PatternAt(5, 5, 7));
  form->SetPicture("IMGA", nullptr);
  Settle();
  EXPECT_EQ(At(5, 5), kTeal);
}

FormLayout PlainLayout() {
  FormLayout layout;
  layout.name = "frmPlain";
  layout.clientWidth = 1500;
  layout.clientHeight = 1500;
  layout.controls = {PlacedControl("IMGB", ControlKind::Image, 0, 0, 375, 345),
                     PlacedControl("lblOne", ControlKind::Label, 0, 0, 600, 285),
                     PlacedControl("cmdGo", ControlKind::Button, 0, 300, 315, 315),
                     PlacedControl("cmbChoice", ControlKind::DropDownList, 0, 700, 1500, 345)};
  return layout;
}

// A figure of the monitor window: 2475 x 285 twips, Arial 8.25 pt, yellow on black, on a black
// form.
class Win32LabelFit : public ::testing::Test {
 protected:
  static FormLayout Layout() {
    FormLayout layout;
    layout.name = "frmFigure";
    layout.clientWidth = 5055;
    layout.clientHeight = 600;
    layout.backColour = kBlack;
    ControlLayout figure = PlacedControl("lblFigure", ControlKind::Label, 0, 0, 2475, 285);
    figure.foreColour = kYellow;
    figure.backColour = kBlack;
    layout.controls = {figure};
    return layout;
  }
  void SetUp() override {
    form->Move(1500, 1500);
    form->Show();
    Settle();
  }

  // The rightmost column of the client area's top 19 rows that is not black, as the screen
  // shows it; -1 when all is black.
  int RightmostInk() {
    HWND window = reinterpret_cast<HWND>(form->Handle());
    RECT client{};
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, client.right, -19, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, 19, screen, 0, 0, SRCCOPY);
    GdiFlush();
    int rightmost = -1;
    const auto* pixel = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < client.right; ++x)
        if ((pixel[y * client.right + x] & 0xFFFFFF) != 0 && x > rightmost) rightmost = x;
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return rightmost;
  }

  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(Layout(), events);
};

// Whether a text fits is answered as the static control draws it: a text that fits leaves no
// ink past the label's edge when drawn in a wider label, and one that does not has ink there.
TEST_F(Win32LabelFit, ATextFitsWhenDrawnItWouldShowWhole) {
  const char* const texts[] = {
      "Received: 1,099,511,627,776 KB",   "Avg. download: 999,999.99 KB/s",
      "Avg. download: 1,065,759.99 KB/s", "Top download: 1,065,759.99 KB/s",
      "Down: 1432183.64 KBS",             "Avg. download: 12,207,031.25 KB/s",
      "Avg. download: 11,920.93 MB/s",
  };
  const int width = 2475 / TheUi().TwipsPerPixelX();
  int fitting = 0, cut = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    form->MoveControl("lblFigure", 0, 0, 2475, 285);
    const bool fits = form->TextFits("lblFigure", text);
    form->MoveControl("lblFigure", 0, 0, 4950, 285);
    form->SetText("lblFigure", text);
    Settle();
    const int ink = RightmostInk();
    if (fits) {
      EXPECT_LT(ink, width);
      ++fitting;
    } else {
      EXPECT_GE(ink, width - 2) << "its advance overruns, its ink ends well inside";
      ++cut;
    }
  }
  EXPECT_GT(fitting, 0);
  EXPECT_GT(cut, 0);
}


// A DPI change as Windows sends it, at 96 dpi to 120 and 192 (and back): the window takes the
// suggested rectangle, and every control its layout's place, size and font at the new DPI; the
// image's picture stays one picture pixel on one screen pixel, at the image's new place.
class Win32DpiChange : public ::testing::Test {
 protected:
  static FormLayout Layout() {
    FormLayout layout = PlainLayout();
    layout.controls.push_back(PlacedControl("chkOn", ControlKind::CheckBox, 600, 0, 195, 165));
    for (ControlLayout& control : layout.controls) control.font = {"Arial", 9.75, true};
    return layout;
  }
  void SetUp() override {
    form->Move(1500, 1500);
    form->SetPicture("IMGB", Pattern(25, 23, 4, 7));
    form->Show();
    Settle();
  }
  HWND Window() { return reinterpret_cast<HWND>(form->Handle()); }
  // The child's rectangle in the form's client area; a drop-down list's closed one.
  static RECT Place(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  static LONG FontHeight(HWND child) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
  }

  struct : FormEvents {
    int displayChanges = 0;
    void OnDisplayChange() override { ++displayChanges; }
  } events;
  std::unique_ptr<Form> form = TheUi().CreateForm(Layout(), events);
};

// Each child's layout in twips (lblOne as the program moved it), and its window's id: the
// controls are numbered in the layout's order from 100.
TEST_F(Win32DpiChange, TheWindowTakesTheSuggestedRectangleAndItsControlsTheNewDpi) {
  ASSERT_EQ(TheUi().TwipsPerPixelX(), 15) << "the suite runs at 96 dpi";
  form->MoveControl("lblOne", 150, 30, 450, 270);
  const struct {
    int id, left, top, width, height;
  } children[] = {{101, 150, 30, 450, 270}, {102, 0, 300, 315, 315}, {103, 0, 700, 1500, 345},
                  {104, 600, 0, 195, 165}};
  for (const int dpi : {120, 192, 96}) {
    SCOPED_TRACE(dpi);
    const auto pixels = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    const RECT suggested{40 + dpi, 60, 40 + dpi + dpi * 3, 60 + dpi * 2};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Settle();
    RECT outer{};
    GetWindowRect(Window(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested))
        << outer.left << "," << outer.top << " " << outer.right << "," << outer.bottom;
    for (const auto& child : children) {
      SCOPED_TRACE(child.id);
      const HWND window = GetDlgItem(Window(), child.id);
      ASSERT_NE(window, nullptr);
      const RECT place = Place(window);
      EXPECT_EQ(place.left, pixels(child.left));
      EXPECT_EQ(place.top, pixels(child.top));
      EXPECT_EQ(place.right - place.left, pixels(child.width));
      EXPECT_EQ(place.bottom - place.top, pixels(child.height)) << "a list as high closed";
      EXPECT_EQ(FontHeight(window), -std::lround(9.75 * dpi / 72));
    }
    // The picture one picture pixel on one screen pixel still.
    POINT corner{5, 5};
    ClientToScreen(Window(), &corner);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, corner.x, corner.y) & 0xFFFFFF, RGB(20, 20, 7));
    ReleaseDC(nullptr, screen);
  }
  EXPECT_EQ(events.displayChanges, 3) << "the owner brings the window onto a monitor";
  EXPECT_EQ(TheUi().TwipsPerPixelX(), 15) << "the program's places keep their units";
  EXPECT_EQ(form->Left(), 136 * 15) << "in the program's twips";
}

class Win32Events : public ::testing::Test {
 protected:
  HWND Window() { return reinterpret_cast<HWND>(form->Handle()); }

  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(PlainLayout(), events);
};

TEST_F(Win32Events, TheOwnerHearsOnceTheWindowIsGoneAndMayDestroyTheForm) {
  const HWND window = Window();
  bool goneWhenHeard = false;
  events.whenClosed = [&] {
    goneWhenHeard = !IsWindow(window);
    form.reset();
  };
  PostMessageW(window, WM_CLOSE, 0, 0);
  Settle();
  EXPECT_EQ(events.closed, 1);
  EXPECT_TRUE(goneWhenHeard);
  EXPECT_EQ(form, nullptr);
}

TEST_F(Win32Events, ARefusedCloseOrTheEndOfTheSessionTellsNothing) {
  events.refuse = true;
  PostMessageW(Window(), WM_CLOSE, 0, 0);
  Settle();
  EXPECT_TRUE(IsWindow(Window()));
  events.refuse = false;
  EXPECT_EQ(SendMessageW(Window(), WM_QUERYENDSESSION, 0, 0), TRUE);
  Settle();
  EXPECT_TRUE(IsWindow(Window()));
  EXPECT_EQ(events.closed, 0);
}

TEST_F(Win32Events, AFormItsOwnerDestroysBeforeTheNewsArrivesTellsNothing) {
  SendMessageW(Window(), WM_CLOSE, 0, 0);
  form.reset();
  Settle();
  EXPECT_EQ(events.closed, 0);
}

TEST_F(Win32Events, ARightClickOnTheClientAreaOrALabelOrTheMenuKeyAsksForTheContextMenu) {
  form->Move(1500, 1500);
  form->Show();
  Settle();
  const auto onScreen = [&](HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return MAKELPARAM(point.x, point.y);
  };
  // As the system sends it after a right button's release: to the window under the pointer,
  // whose default handling passes it on to its parent.
  const HWND label = FindWindowExW(Window(), nullptr, L"STATIC", nullptr);
  ASSERT_NE(label, nullptr);
  SendMessageW(label, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(label), onScreen(label, 3, 3));
  EXPECT_EQ(events.contextMenus, 1);
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Window()),
               onScreen(Window(), 90, 90));
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Window()), -1);
  EXPECT_EQ(events.contextMenus, 3);
  // Off the client area the system's handling stays (on the title bar, its own menu, which
  // would hold the test up: the place here is beside the window).
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Window()),
               onScreen(Window(), -40, 20));
  EXPECT_EQ(events.contextMenus, 3);
}

// What the program saves as it changes: the place, the user's choice in a list.
TEST_F(Win32Events, AMoveAndTheUsersChoiceInAListAreHeardAndTheProgramsChoiceIsNot) {
  form->Show();
  Settle();
  const int before = events.moves;
  form->Move(3000, 1500);
  EXPECT_GT(events.moves, before);

  for (const char* entry : {"All Interfaces", "lo ", "eth0 "}) form->ListAdd("cmbChoice", entry);
  form->SetListIndex("cmbChoice", 0);
  EXPECT_TRUE(events.clicks.empty());
  const HWND list = FindWindowExW(Window(), nullptr, L"COMBOBOX", nullptr);
  ASSERT_NE(list, nullptr);
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  Settle();
  EXPECT_EQ(form->ListIndex("cmbChoice"), 1);
  EXPECT_EQ(events.clicks, std::vector<std::string>{"cmbChoice"});
}

TEST_F(Win32Events, ALaterStartsRequestIsHeardByTheForm) {
  PostMessageW(Window(), win32::ShowRequestMessage(), 0, 0);
  Settle();
  EXPECT_EQ(events.showRequests, 1);
}

// The labels are given their texts at every tick, mostly unchanged: only a new text reaches the
// window (and repaints it).
int settingsOfText = 0;
LRESULT CALLBACK CountSettingsOfText(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_SETTEXT) {
    ++settingsOfText;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Win32Events, OnlyANewTextReachesTheLabel) {
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountSettingsOfText, nullptr,
                                 GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  settingsOfText = 0;
  form->SetText("lblOne", "12 KB");
  form->SetText("lblOne", "12 KB");
  form->SetText("cmdGo", "");  // the button's caption from its layout, unchanged
  EXPECT_EQ(settingsOfText, 1);
  form->SetText("lblOne", "13 KB");
  EXPECT_EQ(settingsOfText, 2);
  EXPECT_EQ(form->Text("lblOne"), "13 KB");
  UnhookWindowsHookEx(hook);
}

}  // namespace
}  // namespace lintrel
