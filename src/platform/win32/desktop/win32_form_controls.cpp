// SPDX-License-Identifier: MIT
// The calls on a form's caption, controls, timers and menus, by the layout's names.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/win32/desktop/win32_form.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

namespace {

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return Narrow(text);
}

}  // namespace

void Win32Form::Misnamed([[maybe_unused]] const char* what,
                         [[maybe_unused]] const std::string& name) const {
#ifndef NDEBUG
  const std::string message =
      "lintrel: the form " + layout_.name + " has no " + what + " named " + name + "\n";
  OutputDebugStringA(message.c_str());
  std::fputs(message.c_str(), stderr);
  std::abort();
#endif
}

const ChildControl* Win32Form::Find(HWND window) const {
  for (const ChildControl& control : controls_) {
    if (control.window && control.window == window) return &control;
  }
  return nullptr;
}

ChildControl* Win32Form::Control(const std::string& name) {
  for (ChildControl& control : controls_) {
    if (control.layout.name == name) return &control;
  }
  Misnamed("control", name);
  return nullptr;
}

HWND Win32Form::Child(const std::string& name, ControlKind kind) {
  const ChildControl* control = Control(name);
  if (!control) return nullptr;
  if (control->layout.kind != kind) {
    Misnamed("control of that kind", name);
    return nullptr;
  }
  return control->window;
}

ChildControl* Win32Form::LabelOrButton(const std::string& name) {
  ChildControl* control = Control(name);
  if (!control) return nullptr;
  const ControlKind kind = control->layout.kind;
  if (kind != ControlKind::Label && kind != ControlKind::Button) {
    Misnamed("label or button", name);
    return nullptr;
  }
  return control->window ? control : nullptr;
}

Win32Form::Timer* Win32Form::FindTimer(const std::string& name) {
  for (Timer& timer : timers_) {
    if (timer.layout.name == name) return &timer;
  }
  Misnamed("timer", name);
  return nullptr;
}

void Win32Form::SetCaption(const std::string& text) {
  SetWindowTextW(window_, Widen(text).c_str());
}

std::string Win32Form::Caption() { return window_ ? WindowText(window_) : std::string(); }

// The figures are given again at every tick, mostly unchanged: a text the window already shows
// costs no call (each would repaint the label and, under Wine, go to the server).
void Win32Form::SetText(const std::string& control, const std::string& text) {
  ChildControl* child = LabelOrButton(control);
  if (!child || child->text == text) return;
  SetWindowTextW(child->window, Widen(text).c_str());
  child->text = text;
}

std::string Win32Form::Text(const std::string& control) {
  const ChildControl* child = LabelOrButton(control);
  return child ? WindowText(child->window) : std::string();
}

// Measured as the static control draws its text: DrawText in the control's font, "&" as it
// stands, each line break starting a line.
bool Win32Form::TextFits(const std::string& control, const std::string& text) {
  HWND label = Child(control, ControlKind::Label);
  if (!label) return true;  // nothing is drawn, so nothing is cut
  RECT client{};
  if (!GetClientRect(label, &client)) return true;
  const int inset = units_.PixelsX(Control(control)->layout.textInset);
  InflateRect(&client, -inset, 0);
  HDC dc = GetDC(label);
  if (!dc) return true;
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  const std::wstring wide = Widen(text);
  RECT needed{0, 0, 0, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, before);
  ReleaseDC(label, dc);
  return needed.right - needed.left <= client.right - client.left;
}

void Win32Form::ListClear(const std::string& control) {
  if (HWND list = Child(control, ControlKind::DropDownList)) {
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
  }
}

void Win32Form::ListAdd(const std::string& control, const std::string& text) {
  if (HWND list = Child(control, ControlKind::DropDownList)) {
    const std::wstring wide = Widen(text);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

int Win32Form::ListCount(const std::string& control) {
  HWND list = Child(control, ControlKind::DropDownList);
  const LRESULT count = list ? SendMessageW(list, CB_GETCOUNT, 0, 0) : 0;
  return count == CB_ERR ? 0 : static_cast<int>(count);
}

std::string Win32Form::ListItem(const std::string& control, int index) {
  HWND list = Child(control, ControlKind::DropDownList);
  if (!list || index < 0) return {};
  const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
  return Narrow(text);
}

int Win32Form::ListIndex(const std::string& control) {
  HWND list = Child(control, ControlKind::DropDownList);
  const LRESULT index = list ? SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Win32Form::SetListIndex(const std::string& control, int index) {
  HWND list = Child(control, ControlKind::DropDownList);
  // An index the list does not have leaves the choice as it was, rather than clearing it.
  if (!list || index < -1 || index >= ListCount(control)) return;
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32Form::CheckValue(const std::string& control) {
  HWND box = Child(control, ControlKind::CheckBox);
  if (!box) return 0;
  switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

void Win32Form::SetCheckValue(const std::string& control, int value) {
  static constexpr WPARAM kStates[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
  HWND box = Child(control, ControlKind::CheckBox);
  if (box && value >= 0 && value <= 2) SendMessageW(box, BM_SETCHECK, kStates[value], 0);
}

// Setting a running timer again starts its count anew. A timer turned off keeps the system's
// timer until it next fires, when it is killed unanswered: a handler that turns its timer off and
// on again (every tick does) costs one call instead of two.
void Win32Form::SetTimerEnabled(const std::string& timer, bool enabled) {
  Timer* found = FindTimer(timer);
  if (!found) return;
  found->enabled = enabled;
  if (!enabled) return;
  if (found->layout.intervalMs > 0) {
    SetTimer(window_, found->id, static_cast<UINT>(found->layout.intervalMs), nullptr);
  } else {
    KillTimer(window_, found->id);
  }
}

// A timer that is on starts its new interval at once, as SetTimer does with a running timer.
void Win32Form::SetTimerInterval(const std::string& timer, int intervalMs) {
  Timer* found = FindTimer(timer);
  if (!found) return;
  found->layout.intervalMs = intervalMs;
  if (found->enabled) SetTimerEnabled(timer, true);
}

bool Win32Form::TimerEnabled(const std::string& timer) {
  const Timer* found = FindTimer(timer);
  return found && found->enabled;
}

void Win32Form::PopupMenu(const std::string& menu) {
  auto found = menus_.find(menu);
  if (found == menus_.end()) return Misnamed("menu", menu);
  if (!window_) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  // Without the foreground the menu would not close when the user clicks elsewhere; the
  // empty message afterwards lets the next click reach its target.
  SetForegroundWindow(window_);
  TrackPopupMenu(found->second, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x,
                 pointer.y, 0, window_, nullptr);
  PostMessageW(window_, WM_NULL, 0, 0);
}


std::vector<std::string> Win32Form::ControlNames() {
  std::vector<std::string> names;
  for (const ControlLayout& control : layout_.controls) names.push_back(control.name);
  return names;
}

// The picture is shared, never copied: every image that shows it holds the one DIB section.
void Win32Form::SetPicture(const std::string& control, std::shared_ptr<const Picture> picture) {
  ChildControl* image = Control(control);
  if (!image) return;
  if (image->layout.kind != ControlKind::Image) return Misnamed("image", control);
  image->picture = std::dynamic_pointer_cast<const Win32Picture>(std::move(picture));
  Redraw();
}

void Win32Form::MoveControl(const std::string& control, int left, int top, int width,
                            int height) {
  ChildControl* found = Control(control);
  if (!found) return;
  PlaceChildControl(*found, left, top, width, height, units_);
  if (found->layout.kind == ControlKind::Image) Redraw();
}

// An image is painted before the other images; a child window goes below its siblings.
void Win32Form::SendToBack(const std::string& control) {
  ChildControl* found = Control(control);
  if (!found) return;
  if (found->layout.kind == ControlKind::Image) {
    const size_t index = static_cast<size_t>(found - controls_.data());
    std::erase(imagesBackToFront_, index);
    imagesBackToFront_.insert(imagesBackToFront_.begin(), index);
    Redraw();
  } else if (found->window) {
    SetWindowPos(found->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// A release build has no host to give for a name the layout lacks: the handler that asked fails.
CustomControlHost& Win32Form::CustomControl(const std::string& control) {
  ChildControl* found = Control(control);
  if (found && found->layout.kind != ControlKind::Custom) Misnamed("custom control", control);
  if (!found || !found->custom) throw std::invalid_argument("no custom control " + control);
  return *found->custom;
}

}  // namespace lintrel::win32
