// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/gdi_cache.h"

#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

GdiCache::~GdiCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [key, brush] : brushes_) DeleteObject(brush);
}

HFONT GdiCache::Font(const FontChoice& font, const ScreenUnits& units) {
  const int height = units.FontHeight(font.points);
  const auto key = std::make_tuple(font.face, height, font.bold);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  HFONT made = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Widen(font.face).c_str());
  if (made) fonts_[key] = made;
  return made;
}

HBRUSH GdiCache::Brush(COLORREF colour) {
  if (auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH made = CreateSolidBrush(colour);
  if (made) brushes_[colour] = made;
  return made;
}

}  // namespace lintrel::win32
