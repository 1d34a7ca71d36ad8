// SPDX-License-Identifier: MIT
#pragma once
#include "platform/picture.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// A decoded picture held as a DIB section, shared by every window that shows it.
class Win32Picture : public Picture {
 public:
  // Takes the bitmap, of width x height pixels, and deletes it with the picture.
  Win32Picture(HBITMAP bitmap, int width, int height);
  Win32Picture(const Win32Picture&) = delete;
  Win32Picture& operator=(const Win32Picture&) = delete;
  ~Win32Picture() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Copies the picture to dc, one pixel to one pixel, its top-left corner at (left, top), only
  // inside bounds.
  void Draw(HDC dc, int left, int top, const RECT& bounds) const;
  // Copies the part source of the picture into destination on dc, stretched or shrunk to fill it
  // in the stretch mode dc has.
  void StretchTo(HDC dc, const RECT& destination, const RECT& source) const;

 private:
  HBITMAP bitmap_;
  int width_, height_;
};

}  // namespace lintrel::win32
