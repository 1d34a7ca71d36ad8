// SPDX-License-Identifier: MIT
// The window backends' shared cases (tests/backend) on the Win32 backend's real windows, under
// Wine.
#include <chrono>

#include "backend/window_backend.h"
#include "platform/win32/desktop/windows_api.h"
#include "win32_test_ui.h"

namespace lintrel::test {
namespace {

HWND FormWindow(Form& form) { return reinterpret_cast<HWND>(form.Handle()); }
HWND Child(Form& form, const wchar_t* className) {
  return FindWindowExW(FormWindow(form), nullptr, className, nullptr);
}
HWND Own(Form& form) { return Child(form, L"LintrelCustom"); }

// The screen's pixel at (x, y) of the window's client area.
Rgb ScreenAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Messages as the message loop takes them from the queue.
void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(to, message, wParam, lParam);
  win32::test::Settle();
}

class Win32WindowBackend : public WindowBackend {
 public:
  Ui& TheUi() override { return win32::test::TheUi(); }
  void Open(Form& form) override {
    form.Move(1500, 1500);
    form.Show();
    SetForegroundWindow(FormWindow(form));
    Settle();
    SetFocus(Child(form, L"Button"));
    Settle();
  }
  void Settle() override { win32::test::Settle(); }
  void Wait(int milliseconds) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
      TheUi().DoEvents();
      Sleep(5);
    }
  }
  bool Eventually(const std::function<bool()>& condition) override {
    for (int i = 0; i < 20 && !condition(); ++i) Settle();
    return condition();
  }
  Rgb ControlShows(Form& form, int x, int y) override { return ScreenAt(Own(form), x, y); }
  Rgb FormShows(Form& form, int x, int y) override { return ScreenAt(FormWindow(form), x, y); }
  void RightClickControl(Form& form, int x, int y) override {
    Post(Own(form), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    Post(Own(form), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  bool FocusOnOther(Form& form) override { return GetFocus() == Child(form, L"Button"); }
  void UserCloses(Form& form) override { PostMessageW(FormWindow(form), WM_CLOSE, 0, 0); }
  void PointerToControl(Form& form, int x, int y) override {
    POINT point{x, y};
    ClientToScreen(Own(form), &point);
    SetCursorPos(point.x, point.y);
  }
};

}  // namespace

std::unique_ptr<WindowBackend> MakeWindowBackend() {
  return std::make_unique<Win32WindowBackend>();
}

}  // namespace lintrel::test
