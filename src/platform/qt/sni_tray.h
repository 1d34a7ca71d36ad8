// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/dbus_menu.h"
#include "platform/qt/sni_item.h"

namespace lintrel::qt {

// A tray icon as a StatusNotifierItem on the session bus, with its menu: a service of its own
// (org.kde.StatusNotifierItem-PID-N) holding the item and the menu, announced to the
// StatusNotifierWatcher, the tray's registry.
class SniTray {
 public:
  static constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

  SniTray(SniLook look, SniItem::Clicks clicks, std::vector<DbusMenu::Item> menu,
          std::function<void(const std::string&)> onMenuItem);
  ~SniTray();
  SniTray(const SniTray&) = delete;
  SniTray& operator=(const SniTray&) = delete;

  // False when the bus took neither the service nor the objects.
  bool Exported() const { return exported_; }
  // Announces the item to the watcher there is now: at the start, and again whenever a watcher
  // takes the name anew (a tray started late, or restarted).
  void Register();
  void SetTip(const QString& tip) { item_->SetTip(tip); }

  // The pictures of each installed size, as the item carries them.
  static QList<SniPixmap> Pixmaps(const QIcon& icon, const std::vector<int>& sizes);
  static bool WatcherPresent();

 private:
  void Withdraw();

  QString service_;
  QObject itemHost_, menuHost_;
  SniItem* item_;  // itemHost_'s, which deletes it
  bool exported_ = false;
};

}  // namespace lintrel::qt
