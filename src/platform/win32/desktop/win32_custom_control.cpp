// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/win32_custom_control.h"

#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

namespace {

constexpr wchar_t kCustomClass[] = L"LintrelCustom";
constexpr UINT_PTR kTimerId = 1;

int ButtonMask(WPARAM flags) {
  return ((flags & MK_LBUTTON) ? kLeftButton : 0) | ((flags & MK_RBUTTON) ? kRightButton : 0) |
         ((flags & MK_MBUTTON) ? kMiddleButton : 0);
}

int ShiftMask(WPARAM flags) {
  return ((flags & MK_SHIFT) ? 1 : 0) | ((flags & MK_CONTROL) ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

wchar_t Upper(wchar_t c) {
  CharUpperBuffW(&c, 1);
  return c;
}

}  // namespace

Win32CustomControl::Win32CustomControl(HWND parent, int id, const RECT& place,
                                       const ScreenUnits& units)
    : units_(units) {
  if (RegisterOwnedClass(kCustomClass, &OwnedWindowProc<Win32CustomControl>, nullptr)) {
    // In the tab order; the window procedure gives it the focus for the left button only.
    window_ = CreateWindowExW(0, kCustomClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                              WS_CLIPSIBLINGS, place.left, place.top, place.right - place.left,
                              place.bottom - place.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), this);
  }
  surface_ = std::make_unique<Win32DrawingSurface>(window_, units_);
}

Win32CustomControl::~Win32CustomControl() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void Win32CustomControl::SetAccessKey(const std::string& key) {
  const std::wstring wide = Widen(key);
  accessKey_ = wide.size() == 1 ? Upper(wide[0]) : 0;
}

void Win32CustomControl::SetFocus() {
  if (window_) ::SetFocus(window_);
}

// SetTimer with the same id starts the interval again.
void Win32CustomControl::StartTimer(int intervalMs) {
  if (window_) SetTimer(window_, kTimerId, static_cast<UINT>(intervalMs), nullptr);
}

bool Win32CustomControl::TakeAccessKey(wchar_t key) {
  if (!window_ || accessKey_ == 0 || key != accessKey_) return false;
  if (!IsWindowVisible(window_) || !IsWindowEnabled(window_)) return false;
  ::SetFocus(window_);
  Raise([&] { events_->OnAccessKey(); });
  return true;
}

// The move's WM_SIZE finds the kept image let go and has the owner draw; an unchanged size sends
// none, so the owner is asked here.
void Win32CustomControl::Rescale(const ScreenUnits& units, const RECT& place) {
  units_ = units;
  if (!window_) return;
  surface_->SetUnits(units);
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (surface_->Resize()) Raise([&] { events_->OnResize(); });
}

bool Win32CustomControl::PointerOverControl() {
  POINT pointer{};
  return window_ && GetCursorPos(&pointer) && WindowFromPoint(pointer) == window_;
}

template <class Call>
void Win32CustomControl::Raise(Call&& call) {
  if (events_) CallWithoutUnwinding(call);
}

LRESULT Win32CustomControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = BeginPaint(window_, &paint)) {
        if (surface_) surface_->Paint(dc);
        EndPaint(window_, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the kept image covers it all
    case WM_SIZE:
      if (surface_ && surface_->Resize()) Raise([&] { events_->OnResize(); });
      return 0;
    case WM_MOUSEMOVE: {
      const float x = static_cast<float>(static_cast<short>(LOWORD(lParam))) *
                      static_cast<float>(units_.TwipsPerPixelX());
      const float y = static_cast<float>(static_cast<short>(HIWORD(lParam))) *
                      static_cast<float>(units_.TwipsPerPixelY());
      Raise([&] { events_->OnMouseMove(ButtonMask(wParam), ShiftMask(wParam), x, y); });
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      MouseButton(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      Raise([&] { events_->OnGotFocus(); });
      return 0;
    case WM_KILLFOCUS:
      Raise([&] { events_->OnLostFocus(); });
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) Raise([&] { events_->OnTimer(); });
      return 0;
    case WM_KEYDOWN:
      KeyDown(wParam, lParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;  // takes no typing: its access key works without Alt
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// The mouse stays with the control from a press on it to the last release, also off it.
void Win32CustomControl::MouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                    message == WM_MBUTTONDOWN;
  const int button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? kLeftButton
                     : message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ? kRightButton
                                                                            : kMiddleButton;
  const float x = static_cast<float>(static_cast<short>(LOWORD(lParam))) *
                  static_cast<float>(units_.TwipsPerPixelX());
  const float y = static_cast<float>(static_cast<short>(HIWORD(lParam))) *
                  static_cast<float>(units_.TwipsPerPixelY());
  const int shift = ShiftMask(wParam);
  if (down) {
    SetCapture(window_);
    Raise([&] { events_->OnMouseDown(button, shift, x, y); });
    if (button == kLeftButton && window_) ::SetFocus(window_);
    return;
  }
  if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == window_)
    ReleaseCapture();
  Raise([&] { events_->OnMouseUp(button, shift, x, y); });
}

// Return and Space as a push button takes them; Escape is the window's, which hears it as if it
// had the focus itself.
void Win32CustomControl::KeyDown(WPARAM key, LPARAM flags) {
  constexpr LPARAM kRepeated = LPARAM{1} << 30;  // the key was down before this message
  if (key == VK_ESCAPE) {
    if (HWND root = GetAncestor(window_, GA_ROOT)) SendMessageW(root, WM_KEYDOWN, key, flags);
    return;
  }
  if (key != VK_RETURN && key != VK_SPACE) return;
  if ((flags & kRepeated) || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return;
  const int code = key == VK_RETURN ? kKeyReturn : kKeySpace;
  Raise([&] { events_->OnKeyDown(code); });
}

namespace {

struct KeySearch {
  wchar_t key;
  bool taken = false;
};

// Stops at the first custom control that takes the key.
BOOL CALLBACK OfferKey(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<KeySearch*>(lParam);
  wchar_t className[32] = {};
  if (!GetClassNameW(window, className, 32) || lstrcmpW(className, kCustomClass) != 0) return TRUE;
  Win32CustomControl* child = WindowOwner<Win32CustomControl>(window);
  search->taken = child && child->TakeAccessKey(search->key);
  return search->taken ? FALSE : TRUE;
}

}  // namespace

bool RouteAccessKey(const MSG& message) {
  if (message.message != WM_SYSCHAR && message.message != WM_CHAR) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (!root) return false;
  if (message.message == WM_CHAR) {
    // Without Alt only where a control has the focus, and one that takes no typing.
    if (message.hwnd == root) return false;
    const LRESULT code =
        SendMessageW(message.hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&message));
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_HASSETSEL))
      return false;
  }
  KeySearch search{Upper(static_cast<wchar_t>(message.wParam))};
  EnumChildWindows(root, &OfferKey, reinterpret_cast<LPARAM>(&search));
  return search.taken;
}

}  // namespace lintrel::win32
