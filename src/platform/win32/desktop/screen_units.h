// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel::win32 {

// Twips (1/1440 inch) against the screen's pixels, at the dots per inch the program runs with.
struct ScreenUnits {
  int dpiX = 96;
  int dpiY = 96;

  // The screen's own DPI; the manifest makes it the real one rather than a virtualised 96.
  static ScreenUnits OfScreen();

  int TwipsPerPixelX() const { return 1440 / dpiX; }
  int TwipsPerPixelY() const { return 1440 / dpiY; }
  int PixelsX(int twips) const;
  int PixelsY(int twips) const;
  int TwipsX(int pixels) const;
  int TwipsY(int pixels) const;
  // A font's cell height in pixels, negative as CreateFont takes a character height.
  int FontHeight(double points) const;
};

}  // namespace lintrel::win32
