// SPDX-License-Identifier: MIT
#pragma once
#include <QDBusServiceWatcher>
#include <QPoint>
#include <QSystemTrayIcon>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/notify_icon.h"
#include "platform/qt/sni_tray.h"

namespace lintrel::qt {

class QtUi;

// Tray icons: a StatusNotifierItem where a StatusNotifierWatcher is on the session bus (the
// trays of KDE, GNOME's extensions, waybar), else QSystemTrayIcon, which speaks the X11 tray
// (XEmbed). A watcher that comes later (a panel started after the program) takes the icon over.
// Clicks reach the named window as Windows delivers them: the callback message WM_MOUSEMOVE
// with the icon's own event number as the pointer's x.
class QtNotifyIcon : public NotifyIcon {
 public:
  explicit QtNotifyIcon(QtUi& ui);
  ~QtNotifyIcon() override;

  bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) override;
  bool Available() override;
  uintptr_t ProgramIcon() override;

 private:
  struct Icon {
    QString tip;
    bool callback = false;
    std::unique_ptr<QSystemTrayIcon> xembed;
    std::unique_ptr<SniTray> sni;
  };
  using Key = std::pair<WindowHandle, uint32_t>;

  bool Add(const NotifyIconData& data);
  bool Modify(const NotifyIconData& data);
  bool Delete(const NotifyIconData& data);
  void ShowOnXEmbed(const Key& key, Icon& icon);
  bool ShowAsItem(const Key& key, Icon& icon);
  void WatcherChanged();
  // The icon's event as the window's mouse move; a menu the event opens stands at the place.
  void Deliver(WindowHandle window, int number, std::optional<QPoint> place = {});

  QtUi& ui_;
  std::map<Key, Icon> icons_;
  std::unique_ptr<QDBusServiceWatcher> watcher_;
};

}  // namespace lintrel::qt
