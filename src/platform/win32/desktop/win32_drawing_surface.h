// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing_surface.h"
#include "platform/win32/desktop/screen_units.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// A custom control's surface: a memory device context holding a 32-bit DIB section of the
// control's size. Everything is drawn there and the window only copies it to the screen, so a
// covered and uncovered control shows what it last drew.
class Win32DrawingSurface : public DrawingSurface {
 public:
  Win32DrawingSurface(HWND window, const ScreenUnits& units);
  Win32DrawingSurface(const Win32DrawingSurface&) = delete;
  Win32DrawingSurface& operator=(const Win32DrawingSurface&) = delete;
  ~Win32DrawingSurface() override;

  int PixelWidth() override { return width_; }
  int PixelHeight() override { return height_; }
  int TwipsPerPixelX() override { return units_.TwipsPerPixelX(); }
  int TwipsPerPixelY() override { return units_.TwipsPerPixelY(); }
  FontChoice Font() override { return font_; }
  void SetFont(const FontChoice& font) override;
  uint32_t TextColour() override { return textColour_; }
  void SetTextColour(uint32_t colour) override { textColour_ = colour & 0xFFFFFF; }
  BackStyle Style() override { return style_; }
  void SetStyle(BackStyle style) override;
  void Clear() override;
  void FillRows(int left, int right, int top, const std::vector<Rgb>& rows) override;
  void StretchCopy(const Picture& picture, const PixelRect& source,
                   const PixelRect& destination) override;
  int TextHeight(const std::string& text, int width) override;
  void DrawText(const std::string& text, const PixelRect& rect) override;
  void Refresh() override;
  void SetFocusLines(const std::vector<PixelLine>& lines) override;

  // A new image at the window's size now, in the clear colour; true when the size changed.
  bool Resize();
  // The window's DPI changed: the font is made again at the new one, and the kept image is let
  // go, so that the next Resize makes a new one whatever the size.
  void SetUnits(const ScreenUnits& units);
  // The kept image onto the window's device context, the focus lines inverted over it.
  void Paint(HDC dc);

 private:
  void MakeImage(int width, int height);
  void FreeImage();

  HWND window_;
  ScreenUnits units_;
  HDC memory_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  uint32_t* bits_ = nullptr;  // rows of blue, green, red and an unused byte, top row first
  int width_ = 0, height_ = 0;
  FontChoice font_;
  HFONT hFont_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
  uint32_t textColour_ = 0;
  BackStyle style_ = BackStyle::Opaque;
  std::vector<PixelLine> lines_;
};

}  // namespace lintrel::win32
