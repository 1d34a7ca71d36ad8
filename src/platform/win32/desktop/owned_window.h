// SPDX-License-Identifier: MIT
#pragma once
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// Registers a window class of ours once; a later call finds it registered. The background brush
// may be null: the window paints all of itself.
inline bool RegisterOwnedClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0;
}

// The object a window of ours belongs to, or null before WM_NCCREATE and after WM_NCDESTROY.
template <class Owner>
Owner* WindowOwner(HWND window) {
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The window procedure of a class whose every window belongs to an object of type Owner, handed
// to CreateWindowExW as the creation parameter. From WM_NCCREATE on, before CreateWindowExW has
// returned the handle, the window's user data holds the object and the object's `window_` holds
// the window; each message goes to the object's `Dispatch`; at WM_NCDESTROY both bonds go, so no
// later message reaches an object that may be gone. Owner makes this function a friend.
template <class Owner>
LRESULT CALLBACK OwnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    owner->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  Owner* owner = WindowOwner<Owner>(window);
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return owner->Dispatch(message, wParam, lParam);
}

// Runs one of the program's handlers from a window procedure. No exception may unwind through the
// system's message dispatch: a handler that fails is dropped and the window goes on.
template <class Call>
void CallWithoutUnwinding(Call&& call) {
  try {
    call();
  } catch (...) {
  }
}

}  // namespace lintrel::win32
