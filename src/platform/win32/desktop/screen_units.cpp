// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/screen_units.h"

#include <cmath>

#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

ScreenUnits ScreenUnits::OfScreen() {
  ScreenUnits units;
  if (HDC screen = GetDC(nullptr)) {
    const int x = GetDeviceCaps(screen, LOGPIXELSX);
    const int y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (x > 0) units.dpiX = x;
    if (y > 0) units.dpiY = y;
  }
  return units;
}

int ScreenUnits::PixelsX(int twips) const { return MulDiv(twips, dpiX, 1440); }
int ScreenUnits::PixelsY(int twips) const { return MulDiv(twips, dpiY, 1440); }
int ScreenUnits::TwipsX(int pixels) const { return MulDiv(pixels, 1440, dpiX); }
int ScreenUnits::TwipsY(int pixels) const { return MulDiv(pixels, 1440, dpiY); }

int ScreenUnits::FontHeight(double points) const {
  return -static_cast<int>(std::lround(points * dpiY / 72.0));
}

}  // namespace lintrel::win32
