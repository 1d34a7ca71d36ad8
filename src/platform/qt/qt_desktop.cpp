// SPDX-License-Identifier: MIT
#include "platform/desktop.h"

#include "platform/qt/qt_notify_icon.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_ui.h"

namespace lintrel {

std::unique_ptr<Ui> MakeDesktopUi(int& argc, char** argv) {
  return std::make_unique<qt::QtUi>(argc, argv);
}

// The tray lives in the same Qt application as the windows, so it needs the Ui made above.
std::unique_ptr<NotifyIcon> MakeDesktopNotifyIcon(Ui& ui) {
  return std::make_unique<qt::QtNotifyIcon>(static_cast<qt::QtUi&>(ui));
}

std::unique_ptr<Pictures> MakeDesktopPictures(Ui& ui) {
  return std::make_unique<qt::QtPictures>(static_cast<qt::QtUi&>(ui));
}

}  // namespace lintrel
