// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/child_control.h"

#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// How many entries an opened drop-down list shows before it scrolls.
constexpr int kDropDownEntries = 12;

struct WindowKind {
  const wchar_t* className;
  DWORD style;
};

DWORD LabelAlignment(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return SS_LEFT;
    case TextAlign::Right:
      return SS_RIGHT;
    case TextAlign::Centre:
      return SS_CENTER;
  }
  return SS_LEFT;
}

WindowKind KindOf(const ControlLayout& layout) {
  switch (layout.kind) {
    case ControlKind::Label:
      // The static control has no inset of its own: a label with one is drawn by its form.
      if (layout.textInset > 0) return {L"STATIC", kChild | SS_OWNERDRAW | SS_NOTIFY};
      // Data texts may hold "&": shown as they are, never as an access key.
      return {L"STATIC", kChild | LabelAlignment(layout.align) | SS_NOTIFY | SS_NOPREFIX};
    case ControlKind::DropDownList:
      return {L"COMBOBOX", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST};
    case ControlKind::CheckBox:
      // Three states so that "greyed" can be shown; a click toggles checked and unchecked.
      return {L"BUTTON", kChild | WS_TABSTOP | BS_3STATE};
    case ControlKind::Button:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON};
    case ControlKind::Image:
      break;  // painted by the form, no window of its own
    case ControlKind::Custom:
      break;  // a window of the program's own class (Win32CustomControl)
  }
  return {L"STATIC", kChild};
}

int OuterHeight(HWND window) {
  RECT outer{};
  return GetWindowRect(window, &outer) ? outer.bottom - outer.top : 0;
}

// A closed drop-down list is as high as its font makes it; the layout gives its height, so the
// selection field is set to whatever makes the whole control exactly that high. The height the
// control reports for its field is not always on the basis it takes one (Wine's differs by two
// pixels), so the field is set once, the result measured, and the difference made good.
void FitClosedHeight(HWND combo, int height) {
  constexpr WPARAM kSelectionField = static_cast<WPARAM>(-1);
  const LRESULT reported = SendMessageW(combo, CB_GETITEMHEIGHT, kSelectionField, 0);
  if (reported == CB_ERR || reported <= 0) return;
  const int field = static_cast<int>(reported);
  SendMessageW(combo, CB_SETITEMHEIGHT, kSelectionField, field);
  const int wanted = field + height - OuterHeight(combo);
  if (wanted > 0) SendMessageW(combo, CB_SETITEMHEIGHT, kSelectionField, wanted);
}

// A combo box's window height includes its opened list.
int WindowHeight(const ControlLayout& layout, int height) {
  if (layout.kind != ControlKind::DropDownList) return height;
  return height + kDropDownEntries * (height > 0 ? height : 16);
}

}  // namespace

ChildControl CreateChildControl(HWND parent, const ControlLayout& layout, int id,
                                const ScreenUnits& units, GdiCache& gdi) {
  ChildControl control{layout, id, nullptr, nullptr, {}, {}, nullptr, nullptr};
  const int left = units.PixelsX(layout.left), top = units.PixelsY(layout.top);
  const int width = units.PixelsX(layout.width), height = units.PixelsY(layout.height);
  control.place = {left, top, left + width, top + height};
  if (layout.kind == ControlKind::Image) return control;
  if (layout.kind == ControlKind::Custom) {
    control.custom = std::make_unique<Win32CustomControl>(parent, id, control.place, units);
    control.window = control.custom->Window();
    return control;
  }

  const WindowKind kind = KindOf(layout);
  HFONT font = gdi.Font(layout.font, units);
  const std::wstring caption = layout.kind == ControlKind::CheckBox ? L"" : Widen(layout.caption);
  control.window = CreateWindowExW(
      0, kind.className, caption.c_str(), kind.style, left, top, width,
      WindowHeight(layout, height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  if (!control.window) return control;
  control.text = layout.caption;
  if (font) SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (layout.kind == ControlKind::DropDownList) {
    FitClosedHeight(control.window, height);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(control.window, &info)) control.dropList = info.hwndList;
  }
  return control;
}

void PlaceChildControl(ChildControl& control, int left, int top, int width, int height,
                       const ScreenUnits& units) {
  ControlLayout& layout = control.layout;
  layout.left = left, layout.top = top, layout.width = width, layout.height = height;
  const int x = units.PixelsX(left), y = units.PixelsY(top);
  const int cx = units.PixelsX(width), cy = units.PixelsY(height);
  control.place = {x, y, x + cx, y + cy};
  if (!control.window) return;
  SetWindowPos(control.window, nullptr, x, y, cx, WindowHeight(control.layout, cy),
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (control.layout.kind == ControlKind::DropDownList) FitClosedHeight(control.window, cy);
}

// The font goes first: a closed drop-down list's height is fitted with the font it shows.
void ScaleChildControl(ChildControl& control, const ScreenUnits& units, GdiCache& gdi) {
  const ControlLayout& layout = control.layout;
  if (control.custom) {
    const int x = units.PixelsX(layout.left), y = units.PixelsY(layout.top);
    control.place = {x, y, x + units.PixelsX(layout.width), y + units.PixelsY(layout.height)};
    control.custom->Rescale(units, control.place);
    return;
  }
  if (control.window) {
    if (HFONT font = gdi.Font(layout.font, units)) {
      SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  PlaceChildControl(control, layout.left, layout.top, layout.width, layout.height, units);
}

void StackChildControls(const std::vector<ChildControl>& controls) {
  for (const bool labels : {true, false}) {
    for (const ChildControl& control : controls) {
      if (control.window && (control.layout.kind == ControlKind::Label) == labels) {
        SetWindowPos(control.window, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
  }
}

UINT LabelTextFlags(const ControlLayout& layout) {
  const UINT align = layout.align == TextAlign::Right    ? DT_RIGHT
                     : layout.align == TextAlign::Centre ? DT_CENTER
                                                         : DT_LEFT;
  return align | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
}

HBRUSH ControlColours(const ChildControl& control, HDC dc, GdiCache& gdi) {
  const ControlLayout& layout = control.layout;
  if (layout.kind == ControlKind::Label && layout.backStyle == BackStyle::Transparent) {
    SetTextColor(dc, layout.foreColour ? ToColorRef(*layout.foreColour)
                                       : GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  if (!layout.foreColour && !layout.backColour) return nullptr;
  const bool listLike = layout.kind == ControlKind::DropDownList;
  const COLORREF fore =
      layout.foreColour ? ToColorRef(*layout.foreColour) : GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF back = layout.backColour ? ToColorRef(*layout.backColour)
                                        : GetSysColor(listLike ? COLOR_WINDOW : COLOR_BTNFACE);
  SetTextColor(dc, fore);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  return gdi.Brush(back);
}

}  // namespace lintrel::win32
