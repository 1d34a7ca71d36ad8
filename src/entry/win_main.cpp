// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdlib>

#include "entry/run_lintrel.h"

// Windows' process service reads the command line itself; the C runtime's copy serves the desktop.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = __argc;
  return lintrel::RunLintrel(argc, __argv);
}
