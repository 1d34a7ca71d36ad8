// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/win32_form.h"

#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK, IDCANCEL and the other dialog ids
constexpr UINT kFirstMenuId = 1000;

DWORD FrameStyle(const FormLayout& layout) {
  // A thin fixed frame: a caption and a system menu, never a sizing border.
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN;
  if (layout.minButton) style |= WS_MINIMIZEBOX;
  if (layout.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

// Visual Basic's button and shift masks, from the flags of a mouse message.
int ButtonMask(WPARAM flags) {
  return ((flags & MK_LBUTTON) ? 1 : 0) | ((flags & MK_RBUTTON) ? 2 : 0) |
         ((flags & MK_MBUTTON) ? 4 : 0);
}

int ShiftMask(WPARAM flags) {
  return ((flags & MK_SHIFT) ? 1 : 0) | ((flags & MK_CONTROL) ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

}  // namespace

UINT ShowRequestMessage() {
  static const UINT message = RegisterWindowMessageW(L"QuenLintrel.ShowRequest");
  return message;
}

Win32Form::Win32Form(const FormLayout& layout, FormEvents& events, const ScreenUnits& units,
                     const ProgramIcon& icon, ClosedNotices& closedNotices)
    : layout_(layout),
      events_(events),
      closedNotices_(closedNotices),
      screen_(units),
      units_(units) {
  const auto face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  if (!RegisterOwnedClass(kFormClass, &OwnedWindowProc<Win32Form>, face)) return;
  const DWORD style = FrameStyle(layout);
  RECT frame{0, 0, units.PixelsX(layout.clientWidth), units.PixelsY(layout.clientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int left = CW_USEDEFAULT, top = CW_USEDEFAULT;
  if (layout.centred) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    left = work.left + (work.right - work.left - width) / 2;
    top = work.top + (work.bottom - work.top - height) / 2;
  }
  window_ = CreateWindowExW(0, kFormClass, Widen(layout.caption).c_str(), style, left, top, width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) return;
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.Big()));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.Small()));
  CreateControls();
  CreateMenus();
  for (size_t i = 0; i < layout.timers.size(); ++i) {
    timers_.push_back({layout.timers[i], static_cast<UINT_PTR>(i + 1), false});
  }
  eventsOn_ = true;
}

Win32Form::~Win32Form() {
  closedNotices_.Cancel(*this);
  if (window_) {
    // Nothing the window does while it goes may reach an owner that is going too.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (auto& [name, menu] : menus_) DestroyMenu(menu);
}

void Win32Form::CreateControls() {
  int id = kFirstControlId;
  for (const ControlLayout& control : layout_.controls) {
    if (control.kind == ControlKind::Image) imagesBackToFront_.push_back(controls_.size());
    controls_.push_back(CreateChildControl(window_, control, id++, units_, gdi_));
  }
  StackChildControls(controls_);
}

void Win32Form::OnDpiChanged(WPARAM dpi, const RECT& suggested) {
  if (LOWORD(dpi) == 0 || HIWORD(dpi) == 0) return;
  units_ = ScreenUnits{LOWORD(dpi), HIWORD(dpi)};
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (ChildControl& control : controls_) ScaleChildControl(control, units_, gdi_);
  Redraw();
}

void Win32Form::CreateMenus() {
  UINT id = kFirstMenuId;
  for (const MenuLayout& menu : layout_.menus) {
    HMENU popup = CreatePopupMenu();
    if (!popup) continue;
    for (const MenuItemLayout& item : menu.items) {
      if (item.separator) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenuW(popup, MF_STRING, id, Widen(item.caption).c_str());
        menuItems_[id++] = item.name;
      }
    }
    menus_[menu.name] = popup;
  }
}

template <class Call>
void Win32Form::Raise(Call&& call) {
  if (eventsOn_) CallWithoutUnwinding(call);
}

LRESULT Win32Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ShowRequestMessage() && message != 0) {
    Raise([&] { events_.OnShowRequest(); });
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_TIMER:
      for (const Timer& timer : timers_) {
        if (timer.id != wParam) continue;
        if (timer.enabled) {
          Raise([&] { events_.OnTimer(timer.layout.name); });
        } else {
          KillTimer(window_, timer.id);  // turned off since it was set
        }
      }
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
        Raise([&] { events_.OnResize(); });
      }
      return 0;
    case WM_MOVE:
      Raise([&] { events_.OnMove(); });
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && !(lParam & (LPARAM{1} << 30))) {
        Raise([&] { events_.OnEscapeKey(); });
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
    case WM_ACTIVATE: {
      // The system's own step first, which gives the window the keyboard focus: what the owner
      // does on activation, such as focusing one of its controls, then stands.
      const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
        Raise([&] { events_.OnActivate(); });
      }
      return result;
    }
    case WM_DISPLAYCHANGE:
      Raise([&] { events_.OnDisplayChange(); });
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_DPICHANGED:
      OnDpiChanged(wParam, *reinterpret_cast<const RECT*>(lParam));
      Raise([&] { events_.OnDisplayChange(); });
      return 0;
    case WM_SETTINGCHANGE:
      // The taskbar moved or grew: the work areas changed.
      if (wParam == SPI_SETWORKAREA) Raise([&] { events_.OnDisplayChange(); });
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_ERASEBKGND:
      PaintBackdrop(reinterpret_cast<HDC>(wParam), POINT{0, 0});
      return 1;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession();
    case WM_ENDSESSION:
      OnEndSession(wParam != FALSE);
      return 0;
    case WM_MOUSEMOVE: {
      const int button = ButtonMask(wParam), shift = ShiftMask(wParam);
      const float x = static_cast<float>(static_cast<short>(LOWORD(lParam))) *
                      static_cast<float>(screen_.TwipsPerPixelX());
      const float y = static_cast<float>(static_cast<short>(HIWORD(lParam))) *
                      static_cast<float>(screen_.TwipsPerPixelY());
      Raise([&] { events_.OnMouseMove(button, shift, x, y); });
      return 0;
    }
    case WM_CONTEXTMENU:
      // From a right click on the client area, or on a label, which passes it on, or from the
      // menu key (no place): the window's own menu. On the frame the system menu stays.
      if (lParam != -1 && DefWindowProcW(window_, WM_NCHITTEST, 0, lParam) != HTCLIENT) {
        return DefWindowProcW(window_, message, wParam, lParam);
      }
      Raise([&] { events_.OnContextMenu(); });
      return 0;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      return OnControlColour(message, wParam, lParam);
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void Win32Form::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (lParam == 0) {
    auto item = menuItems_.find(id);
    if (code == 0 && item != menuItems_.end()) Raise([&] { events_.OnMenu(item->second); });
    return;
  }
  const ChildControl* control = Find(reinterpret_cast<HWND>(lParam));
  if (!control) return;
  switch (control->layout.kind) {
    case ControlKind::Label:
      if (code == STN_CLICKED) Raise([&] { events_.OnClick(control->layout.name); });
      break;
    case ControlKind::Button:
      if (code == BN_CLICKED) Raise([&] { events_.OnClick(control->layout.name); });
      break;
    case ControlKind::DropDownList:
      // Sent for the user's choice only, never for one the program makes.
      if (code == CBN_SELCHANGE) Raise([&] { events_.OnClick(control->layout.name); });
      break;
    case ControlKind::CheckBox:
      if (code == BN_CLICKED) {
        const bool wasChecked = SendMessageW(control->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendMessageW(control->window, BM_SETCHECK, wasChecked ? BST_UNCHECKED : BST_CHECKED, 0);
        Raise([&] { events_.OnClick(control->layout.name); });
      }
      break;
    default:
      break;
  }
}

LRESULT Win32Form::OnControlColour(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  const HDC dc = reinterpret_cast<HDC>(wParam);
  for (const ChildControl& control : controls_) {
    if (control.window == from || (control.dropList && control.dropList == from)) {
      // A label without a background of its own is asked for its colours each time it draws,
      // before its text: the backdrop under it goes first, and its old text with it. The
      // control's window clips the form's own painting, so nothing else would show through.
      if (control.layout.kind == ControlKind::Label &&
          control.layout.backStyle == BackStyle::Transparent) {
        POINT origin{0, 0};
        MapWindowPoints(control.window, window_, &origin, 1);
        PaintBackdrop(dc, origin);
      }
      if (HBRUSH brush = ControlColours(control, dc, gdi_)) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Form::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const ChildControl* label = Find(item.hwndItem);
  if (!label || label->layout.kind != ControlKind::Label) return;
  const HDC dc = item.hDC;
  // The backdrop, for a label without a background, and the colours come as for the others.
  const LRESULT answer = OnControlColour(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(item.hwndItem));
  FillRect(dc, &item.rcItem, reinterpret_cast<HBRUSH>(answer));
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  const int inset = units_.PixelsX(label->layout.textInset);
  RECT text{item.rcItem.left + inset, item.rcItem.top, item.rcItem.right - inset,
            item.rcItem.bottom};
  const std::wstring wide = Widen(label->text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &text,
            LabelTextFlags(label->layout));
  SelectObject(dc, before);
}

void Win32Form::PaintBackdrop(HDC dc, POINT origin) {
  RECT area{};
  if (GetClipBox(dc, &area) == NULLREGION) return;
  FillRect(dc, &area,
           layout_.backColour ? gdi_.Brush(ToColorRef(*layout_.backColour))
                            : GetSysColorBrush(COLOR_BTNFACE));
  for (const size_t index : imagesBackToFront_) {
    const ChildControl& image = controls_[index];
    if (!image.picture) continue;
    RECT bounds = image.place;
    OffsetRect(&bounds, -origin.x, -origin.y);
    image.picture->Draw(dc, bounds.left, bounds.top, bounds);
  }
}

void Win32Form::Redraw() {
  if (window_) {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// A handler that fails keeps the window: losing it would be worse than a refused close. A close
// not refused destroys the window, and the owner hears of it once this procedure has returned.
void Win32Form::OnCloseRequest() {
  bool refused = true;
  Raise([&] { refused = events_.OnQueryUnload(kUnloadFormControlMenu); });
  if (refused && eventsOn_) return;
  const bool tell = eventsOn_;
  DestroyWindow(window_);
  if (tell) closedNotices_.Post(*this, events_);
}

LRESULT Win32Form::OnQueryEndSession() {
  bool refused = false;
  endSessionAsked_ = true;
  Raise([&] { refused = events_.OnQueryUnload(kUnloadAppWindows); });
  return refused ? FALSE : TRUE;
}

void Win32Form::OnEndSession(bool ending) {
  // Asked already when the system queried; a cancelled end makes the next one ask again.
  if (ending && !endSessionAsked_) Raise([&] { events_.OnQueryUnload(kUnloadAppWindows); });
  if (!ending) endSessionAsked_ = false;
}

void Win32Form::Show() { ShowWindow(window_, SW_SHOW); }

void Win32Form::Hide() { ShowWindow(window_, SW_HIDE); }

bool Win32Form::Visible() { return IsWindowVisible(window_) != FALSE; }

int Win32Form::State() {
  if (IsIconic(window_)) return kStateMinimised;
  if (IsZoomed(window_)) return 2;
  return kStateNormal;
}

void Win32Form::SetState(int state) {
  if (!window_) return;
  if (state == State()) {
    // No change for the system to report, but the owner still hears of the request: a hidden,
    // minimised window asked to minimise is hidden again from there.
    Raise([&] { events_.OnResize(); });
    return;
  }
  // Either call reports the new state through WM_SIZE, which raises OnResize.
  if (state == kStateMinimised) ShowWindow(window_, SW_MINIMIZE);
  if (state == kStateNormal) ShowWindow(window_, SW_RESTORE);
}

// A minimised window's own rectangle is its icon's; its place is the one it comes back to.
RECT Win32Form::OuterRect() {
  RECT rect{};
  if (!window_) return rect;
  if (IsIconic(window_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window_, &placement)) {
      // The placement is in work-area coordinates; the screen's begin at the monitor's corner.
      rect = placement.rcNormalPosition;
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
      }
      return rect;
    }
  }
  GetWindowRect(window_, &rect);
  return rect;
}

void Win32Form::Move(int left, int top) {
  SetWindowPos(window_, nullptr, screen_.PixelsX(left), screen_.PixelsY(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Form::Left() { return screen_.TwipsX(OuterRect().left); }
int Win32Form::Top() { return screen_.TwipsY(OuterRect().top); }

int Win32Form::Width() {
  const RECT rect = OuterRect();
  return screen_.TwipsX(rect.right - rect.left);
}

int Win32Form::Height() {
  const RECT rect = OuterRect();
  return screen_.TwipsY(rect.bottom - rect.top);
}

}  // namespace lintrel::win32
