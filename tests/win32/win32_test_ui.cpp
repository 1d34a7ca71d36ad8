// SPDX-License-Identifier: MIT
#include "win32_test_ui.h"

#include <memory>

#include "platform/desktop.h"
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

void Settle() {
  for (int round = 0; round < 6; ++round) {
    TheUi().DoEvents();
    Sleep(40);
  }
}

}  // namespace win32::test
}  // namespace lintrel
