// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/program_icon.h"

namespace lintrel::win32 {

namespace {
constexpr int kIconResource = 1;

HICON LoadProgramIcon(int size, bool* own) {
  HANDLE image = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                            size, size, LR_DEFAULTCOLOR);
  *own = image != nullptr;
  if (image) return static_cast<HICON>(image);
  return LoadIconA(nullptr, IDI_APPLICATION);  // shared: never destroyed
}
}  // namespace

ProgramIcon::ProgramIcon() {
  big_ = LoadProgramIcon(32, &ownBig_);
  small_ = LoadProgramIcon(16, &ownSmall_);
}

ProgramIcon::~ProgramIcon() {
  if (ownBig_) DestroyIcon(big_);
  if (ownSmall_) DestroyIcon(small_);
}

}  // namespace lintrel::win32
