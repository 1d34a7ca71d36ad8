// SPDX-License-Identifier: MIT
#include "platform/desktop.h"
#include "platform/win32/desktop/closed_notices.h"
#include "platform/win32/desktop/win32_custom_control.h"
#include "platform/win32/desktop/win32_form.h"
#include "platform/win32/desktop/monitor_areas.h"
#include "platform/win32/desktop/program_icon.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/system/wide_text.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel {

namespace {

HWND ToWindow(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

// Each top-level window of the forms' class in another process: the running copy's forms. That
// copy may take the foreground, which this start holds as the program the user just started.
BOOL CALLBACK AskToShow(HWND window, LPARAM asked) {
  wchar_t className[64];
  if (GetClassNameW(window, className, 64) == 0 || lstrcmpW(className, win32::kFormClass) != 0)
    return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) return TRUE;
  AllowSetForegroundWindow(process);
  if (PostMessageW(window, win32::ShowRequestMessage(), 0, 0))
    *reinterpret_cast<bool*>(asked) = true;
  return TRUE;
}

class Win32Ui : public Ui {
 public:
  Win32Ui() : units_(win32::ScreenUnits::OfScreen()) {}

  std::unique_ptr<Form> CreateForm(const FormLayout& layout, FormEvents& events) override {
    return std::make_unique<win32::Win32Form>(layout, events, units_, icon_, closedNotices_);
  }

  int MessageBox(const std::string& text, int buttons, const std::string& caption) override {
    // The monitor window stays above ordinary windows: a question from it must come up above
    // it, and in front, even while it hides in the tray.
    const UINT style = static_cast<UINT>(buttons) | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND;
    return MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), style);
  }

  void DoEvents() override {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Left for the message loop, which ends the program with it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      if (win32::RouteAccessKey(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  int RunMessageLoop() override {
    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
      if (win32::RouteAccessKey(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
  }

  // The window procedure of every form hears the request.
  void ListenForShowRequests() override {}
  bool AskRunningCopyToShow() override {
    bool asked = false;
    EnumWindows(AskToShow, reinterpret_cast<LPARAM>(&asked));
    return asked;
  }

  TwipsRect WorkArea(WindowHandle window) override {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(ToWindow(window), MONITOR_DEFAULTTONEAREST), &monitor))
      area = monitor.rcWork;
    return {units_.TwipsX(area.left), units_.TwipsY(area.top), units_.TwipsX(area.right - area.left),
            units_.TwipsY(area.bottom - area.top)};
  }
  int TwipsPerPixelX() override { return units_.TwipsPerPixelX(); }
  int TwipsPerPixelY() override { return units_.TwipsPerPixelY(); }
  std::vector<TwipsRect> MonitorAreasTwips() override {
    return win32::MonitorWorkAreas(units_);
  }

  WindowHandle GetForegroundWindow() override {
    return reinterpret_cast<WindowHandle>(::GetForegroundWindow());
  }
  bool SetForegroundWindow(WindowHandle window) override {
    return ::SetForegroundWindow(ToWindow(window)) != FALSE;
  }

  // A style of 0 is a valid answer; only the last error tells it from a failure.
  bool GetExtendedStyle(WindowHandle window, int32_t* style) override {
    SetLastError(0);
    const LONG read = GetWindowLongA(ToWindow(window), GWL_EXSTYLE);
    if (read == 0 && GetLastError() != 0) return false;
    *style = static_cast<int32_t>(read);
    return true;
  }
  bool SetExtendedStyle(WindowHandle window, int32_t style) override {
    SetLastError(0);
    const LONG previous = SetWindowLongA(ToWindow(window), GWL_EXSTYLE, static_cast<LONG>(style));
    return previous != 0 || GetLastError() == 0;
  }
  bool SetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha,
                                  uint32_t flags) override {
    return ::SetLayeredWindowAttributes(ToWindow(window), static_cast<COLORREF>(colourKey), alpha,
                                        static_cast<DWORD>(flags)) != FALSE;
  }
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    uint32_t flags) override {
    return ::SetWindowPos(ToWindow(window), ToWindow(insertAfter), x, y, cx, cy,
                          static_cast<UINT>(flags)) != FALSE;
  }

 private:
  const win32::ScreenUnits units_;
  const win32::ProgramIcon icon_;
  win32::ClosedNotices closedNotices_;
};

}  // namespace

std::unique_ptr<Ui> MakeDesktopUi(int& /*argc*/, char** /*argv*/) {
  return std::make_unique<Win32Ui>();
}

}  // namespace lintrel
