// SPDX-License-Identifier: MIT
#pragma once
#include <QSystemTrayIcon>
#include <map>
#include <memory>
#include <utility>

#include "platform/notify_icon.h"

namespace lintrel::qt {

class QtUi;

// Tray icons on QSystemTrayIcon. Their clicks reach the named window as Windows delivers them:
// the callback message WM_MOUSEMOVE with the icon's own event number as the pointer's x.
class QtNotifyIcon : public NotifyIcon {
 public:
  explicit QtNotifyIcon(QtUi& ui);
  ~QtNotifyIcon() override;

  bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) override;
  bool Available() override;
  uintptr_t ProgramIcon() override;

 private:
  bool Add(const NotifyIconData& data);
  bool Delete(const NotifyIconData& data);
  void Deliver(WindowHandle window, QSystemTrayIcon::ActivationReason reason);

  QtUi& ui_;
  std::map<std::pair<WindowHandle, uint32_t>, std::unique_ptr<QSystemTrayIcon>> icons_;
};

}  // namespace lintrel::qt
