// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel::qt {

// Whether the toolkit will find somewhere to show windows: a platform that needs no display
// (offscreen, minimal, ...), an X server it can connect to, or a Wayland compositor's socket.
// argv: the program's own, which may choose the platform with -platform.
bool DisplayReachable(int argc, char** argv);

// Asked before the QApplication is made, since Qt ends a program without a display by an abort
// and a hint to reinstall it: ends the program with one line that says what to use instead, and
// status 1, when there is no display.
void EndUnlessDisplayReachable(int argc, char** argv);

}  // namespace lintrel::qt
