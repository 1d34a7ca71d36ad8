// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/custom_control.h"
#include "platform/win32/desktop/win32_drawing_surface.h"
#include "platform/win32/desktop/owned_window.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// A control that the program draws itself: a child window of its own class that shows its
// surface's kept image and turns its mouse, focus and timer messages into the control's events.
class Win32CustomControl : public CustomControlHost {
 public:
  Win32CustomControl(HWND parent, int id, const RECT& place, const ScreenUnits& units);
  Win32CustomControl(const Win32CustomControl&) = delete;
  Win32CustomControl& operator=(const Win32CustomControl&) = delete;
  ~Win32CustomControl() override;

  // None when the system refused to make it.
  HWND Window() const { return window_; }

  DrawingSurface& Surface() override { return *surface_; }
  void SetEvents(CustomControlEvents* events) override { events_ = events; }
  void SetAccessKey(const std::string& key) override;
  void SetFocus() override;
  void StartTimer(int intervalMs) override;
  bool PointerOverControl() override;

  // The control takes the key (upper case) when it is its access key and the control is shown
  // and enabled: the focus comes to it, then the key. True when it took it.
  bool TakeAccessKey(wchar_t key);

  // The window's DPI changed: the control takes its new place (pixels of the parent's client
  // area) and its owner draws it anew at the new DPI, whether or not its size changed.
  void Rescale(const ScreenUnits& units, const RECT& place);

 private:
  template <class Owner>
  friend LRESULT CALLBACK OwnedWindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void MouseButton(UINT message, WPARAM wParam, LPARAM lParam);
  void KeyDown(WPARAM key, LPARAM flags);
  template <class Call>
  void Raise(Call&& call);

  ScreenUnits units_;
  HWND window_ = nullptr;
  std::unique_ptr<Win32DrawingSurface> surface_;
  CustomControlEvents* events_ = nullptr;
  wchar_t accessKey_ = 0;  // 0: none
};

// A character typed with Alt anywhere in a window, or alone while the focus is on a control that
// takes no typing, goes to the window's custom control whose access key it is: as a dialog routes
// its mnemonics. True when it went there and the message is done with.
bool RouteAccessKey(const MSG& message);

}  // namespace lintrel::win32
