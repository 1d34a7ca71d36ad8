// SPDX-License-Identifier: MIT
#include "win32_test_ui.h"

#include <memory>

#include "platform/desktop.h"
#include "platform/win32/desktop/win32_picture.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel {

void PrintTo(const Rgb& colour, std::ostream* out) {
  *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}

namespace win32::test {

Ui& TheUi() {
  static int argc = 0;
  static const std::unique_ptr<Ui> ui = MakeDesktopUi(argc, nullptr);
  return *ui;
}

std::shared_ptr<const Picture> Pattern(int width, int height, uint32_t step, uint8_t tag) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixel = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixel[y * width + x] = (x * step) << 16 | (y * step) << 8 | tag;
  return std::make_shared<Win32Picture>(bitmap, width, height);
}

void Settle() {
  for (int round = 0; round < 6; ++round) {
    TheUi().DoEvents();
    Sleep(40);
  }
}

}  // namespace win32::test
}  // namespace lintrel
