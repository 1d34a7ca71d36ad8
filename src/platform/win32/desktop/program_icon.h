// SPDX-License-Identifier: MIT
#pragma once
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// The program's own icon (resource 1), at the two sizes a window shows: 32 x 32 in task
// switching and the tray, 16 x 16 in the title bar. A program built without the resource (the
// test programs) gets the system's generic application icon instead.
class ProgramIcon {
 public:
  ProgramIcon();
  ProgramIcon(const ProgramIcon&) = delete;
  ProgramIcon& operator=(const ProgramIcon&) = delete;
  ~ProgramIcon();

  HICON Big() const { return big_; }
  HICON Small() const { return small_; }

 private:
  HICON big_ = nullptr;
  HICON small_ = nullptr;
  bool ownBig_ = false, ownSmall_ = false;
};

}  // namespace lintrel::win32
