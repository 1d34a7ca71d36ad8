// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/win32_picture.h"

namespace lintrel::win32 {

Win32Picture::Win32Picture(HBITMAP bitmap, int width, int height)
    : bitmap_(bitmap), width_(width), height_(height) {}

Win32Picture::~Win32Picture() { DeleteObject(bitmap_); }

void Win32Picture::Draw(HDC dc, int left, int top, const RECT& bounds) const {
  const RECT picture{left, top, left + width_, top + height_};
  RECT shown{};
  if (!IntersectRect(&shown, &picture, &bounds)) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  // A bitmap is selected into one device context at a time: every window that shows the shared
  // picture takes it for its own copy only and gives it back at once.
  HGDIOBJ previous = SelectObject(source, bitmap_);
  BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, source,
         shown.left - left, shown.top - top, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

void Win32Picture::StretchTo(HDC dc, const RECT& destination, const RECT& source) const {
  HDC from = CreateCompatibleDC(dc);
  if (!from) return;
  HGDIOBJ previous = SelectObject(from, bitmap_);
  StretchBlt(dc, destination.left, destination.top, destination.right - destination.left,
             destination.bottom - destination.top, from, source.left, source.top,
             source.right - source.left, source.bottom - source.top, SRCCOPY);
  SelectObject(from, previous);
  DeleteDC(from);
}

}  // namespace lintrel::win32
