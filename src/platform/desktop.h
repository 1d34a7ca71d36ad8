// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/notify_icon.h"
#include "platform/picture.h"
#include "platform/ui.h"

namespace lintrel {

// Windows and the tray: Win32 on Windows (win32/desktop), Qt 6 Widgets on Linux (qt).
// argc and argv are those of main (Qt takes its own options from them).
std::unique_ptr<Ui> MakeDesktopUi(int& argc, char** argv);
std::unique_ptr<NotifyIcon> MakeDesktopNotifyIcon(Ui& ui);
// The pictures the program carries, decoded for the windows of ui.
std::unique_ptr<Pictures> MakeDesktopPictures(Ui& ui);

}  // namespace lintrel
