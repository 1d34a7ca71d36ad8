// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win32/desktop/win32_custom_control.h"
#include "platform/win32/desktop/win32_picture.h"
#include "platform/win32/desktop/gdi_cache.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// One control of a window's layout table. An image is painted by the form itself, behind every
// child window; every other control is a real child window.
struct ChildControl {
  ControlLayout layout;
  int id = 0;
  HWND window = nullptr;    // none for an image, or when the system refused to make it
  HWND dropList = nullptr;  // the list a drop-down list opens; it asks for colours too
  RECT place{};             // in pixels of the form's client area
  std::string text;         // labels and buttons: the text last given to the window
  std::shared_ptr<const Win32Picture> picture;  // images only
  std::unique_ptr<Win32CustomControl> custom;        // custom controls only: their window's host
};

ChildControl CreateChildControl(HWND parent, const ControlLayout& layout, int id,
                                const ScreenUnits& units, GdiCache& gdi);

// A new place and size, twips of the client area; the control's layout keeps them.
void PlaceChildControl(ChildControl& control, int left, int top, int width, int height,
                       const ScreenUnits& units);

// The window's DPI changed: the control's font, place and size from its layout at the new DPI.
void ScaleChildControl(ChildControl& control, const ScreenUnits& units, GdiCache& gdi);

// Puts the labels at the back and the other controls on top, so that a control laid over a
// label (the check box over its caption) is the one that shows.
void StackChildControls(const std::vector<ChildControl>& controls);

// The flags DrawText takes to draw a label's text as the static control draws it: words wrapped,
// tabs expanded, "&" shown as it is, at the label's alignment.
UINT LabelTextFlags(const ControlLayout& layout);

// Answers WM_CTLCOLOR* for the control: sets the colours on dc and returns the background
// brush, or null when the control keeps the system's colours. A label without a background of
// its own gets the hollow brush: whoever asked has painted what lies behind it already.
HBRUSH ControlColours(const ChildControl& control, HDC dc, GdiCache& gdi);

}  // namespace lintrel::win32
