// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel::qt {

// Asked before the QApplication is made, since below a few dozen files the toolkit does not end
// cleanly: GLib aborts when it cannot make a wake-up pipe, and the X connection can hang for
// good. Where the soft limit of open files is below what the window needs, it is raised to the
// hard limit, as a program that needs more files does; where that is below too, ends the program
// with one line that says so, and status 1.
void EndUnlessEnoughFilesMayOpen();

}  // namespace lintrel::qt
