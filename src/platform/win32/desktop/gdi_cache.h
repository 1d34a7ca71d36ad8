// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/ui.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// The fonts and brushes of one window's controls: made once each, shared by every control that
// asks for the same, deleted when the window has gone.
class GdiCache {
 public:
  GdiCache() = default;
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  ~GdiCache();

  HFONT Font(const FontChoice& font, const ScreenUnits& units);
  HBRUSH Brush(COLORREF colour);

 private:
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
};

inline COLORREF ToColorRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

}  // namespace lintrel::win32
