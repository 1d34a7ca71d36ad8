// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/win32_drawing_surface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win32/desktop/win32_picture.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel::win32 {

namespace {

// DrawText's rules for a caption: words wrapped, each line centred, "&" underlining the next
// character; cut at the rectangle.
constexpr UINT kTextFlags = DT_CENTER | DT_WORDBREAK;

RECT ToRect(const PixelRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

Win32DrawingSurface::Win32DrawingSurface(HWND window, const ScreenUnits& units)
    : window_(window), units_(units), memory_(CreateCompatibleDC(nullptr)) {
  if (memory_) {
    SetBkMode(memory_, TRANSPARENT);
    SetStretchBltMode(memory_, COLORONCOLOR);
  }
  SetFont(font_);
  Resize();
}

Win32DrawingSurface::~Win32DrawingSurface() {
  FreeImage();
  if (memory_ && originalFont_) SelectObject(memory_, originalFont_);
  if (hFont_) DeleteObject(hFont_);
  if (memory_) DeleteDC(memory_);
}

void Win32DrawingSurface::SetFont(const FontChoice& font) {
  font_ = font;
  HFONT made = CreateFontW(units_.FontHeight(font.points), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                           FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                           Widen(font.face).c_str());
  if (!made || !memory_) return;
  HGDIOBJ previous = SelectObject(memory_, made);
  if (!originalFont_) originalFont_ = previous;
  if (hFont_) DeleteObject(hFont_);
  hFont_ = made;
}

// Nothing the control draws shows while it is transparent: its window is out of the way.
void Win32DrawingSurface::SetStyle(BackStyle style) {
  style_ = style;
  if (window_) ShowWindow(window_, style == BackStyle::Transparent ? SW_HIDE : SW_SHOWNA);
}

void Win32DrawingSurface::SetUnits(const ScreenUnits& units) {
  units_ = units;
  SetFont(font_);
  FreeImage();
}

bool Win32DrawingSurface::Resize() {
  RECT client{};
  if (window_) GetClientRect(window_, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (image_ && width == width_ && height == height_) return false;
  MakeImage(width, height);
  return true;
}

void Win32DrawingSurface::MakeImage(int width, int height) {
  FreeImage();
  width_ = std::max(width, 0), height_ = std::max(height, 0);
  if (!memory_ || width_ == 0 || height_ == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  image_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!image_) return;
  bits_ = static_cast<uint32_t*>(bits);
  originalBitmap_ = SelectObject(memory_, image_);
  Clear();
}

void Win32DrawingSurface::FreeImage() {
  if (!image_) return;
  SelectObject(memory_, originalBitmap_);
  DeleteObject(image_);
  image_ = nullptr;
  bits_ = nullptr;
}

void Win32DrawingSurface::Clear() {
  if (!image_) return;
  const RECT all{0, 0, width_, height_};
  FillRect(memory_, &all, GetSysColorBrush(COLOR_BTNFACE));
}

// Written straight into the image's rows, so that every pixel is the colour given.
void Win32DrawingSurface::FillRows(int left, int right, int top, const std::vector<Rgb>& rows) {
  if (!bits_) return;
  GdiFlush();  // what GDI still has to draw into the image, first
  const int from = std::max(left, 0), to = std::min(right, width_);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int y = top + i;
    if (y < 0 || y >= height_ || from >= to) continue;
    const Rgb& c = rows[static_cast<size_t>(i)];
    const uint32_t pixel = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    std::fill(bits_ + y * width_ + from, bits_ + y * width_ + to, pixel);
  }
}

void Win32DrawingSurface::StretchCopy(const Picture& picture, const PixelRect& source,
                                      const PixelRect& destination) {
  const auto* dib = dynamic_cast<const Win32Picture*>(&picture);
  if (!dib || !image_) return;
  dib->StretchTo(memory_, ToRect(destination), ToRect(source));
}

int Win32DrawingSurface::TextHeight(const std::string& text, int width) {
  if (!memory_) return 0;
  const std::wstring wide = Widen(text);
  RECT measured{0, 0, std::max(width, 1), 0};
  return ::DrawTextW(memory_, wide.c_str(), static_cast<int>(wide.size()), &measured,
                     kTextFlags | DT_CALCRECT);
}

void Win32DrawingSurface::DrawText(const std::string& text, const PixelRect& rect) {
  if (!image_) return;
  const std::wstring wide = Widen(text);
  RECT place = ToRect(rect);
  SetTextColor(memory_, static_cast<COLORREF>(textColour_));
  ::DrawTextW(memory_, wide.c_str(), static_cast<int>(wide.size()), &place, kTextFlags);
}

// Without a window (the system refused it) nothing is shown; a null window would be the desktop.
void Win32DrawingSurface::Refresh() {
  if (!window_) return;
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void Win32DrawingSurface::SetFocusLines(const std::vector<PixelLine>& lines) {
  lines_ = lines;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

// The dots are inverted one by one: the system's dotted pens differ between Windows and Wine.
void Win32DrawingSurface::Paint(HDC dc) {
  if (!image_) return;
  GdiFlush();
  BitBlt(dc, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
  for (const PixelLine& line : lines_) {
    const int dx = (line.x1 > line.x0) - (line.x1 < line.x0);
    const int dy = (line.y1 > line.y0) - (line.y1 < line.y0);
    const int length = std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
    for (int i = 0; i < length; i += 2)
      PatBlt(dc, line.x0 + dx * i, line.y0 + dy * i, 1, 1, DSTINVERT);
  }
}

}  // namespace lintrel::win32
