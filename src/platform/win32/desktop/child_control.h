#pragma once
#include <vector>

#include "platform/ui.h"
#include "platform/win32/desktop/gdi_cache.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// One control of a window's layout table, made into a real child window.
struct ChildControl {
  ControlSpec layout;
  int id = 0;
  HWND window = nullptr;    // null when the system refused to make it
  HWND dropList = nullptr;  // the list a drop-down list opens; it asks for colours too
};

ChildControl CreateChildControl(HWND parent, const ControlSpec& layout, int id,
                                const ScreenUnits& units, GdiCache& gdi);

// Puts the picture at the back, the labels above it and the other controls on top, so that a
// control laid over a label (the check box over its caption) is the one that shows.
void StackChildControls(const std::vector<ChildControl>& controls);

// Answers WM_CTLCOLOR* for the control: sets the colours on dc and returns the background
// brush, or null when the control keeps the system's colours.
HBRUSH ControlColours(const ChildControl& control, HDC dc, GdiCache& gdi);

}  // namespace lintrel::win32
