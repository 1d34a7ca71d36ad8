// SPDX-License-Identifier: MIT
#include "platform/qt/qt_notify_icon.h"

#include <QDBusConnection>
#include <cstring>
#include <vector>

#include "platform/qt/platform_choice.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

namespace {

// The product's name, as the item's id and title (the icon's tip comes from the record).
constexpr const char* kItemName = "Quen Lintrel";
// The icon's name in the icon theme, as the package installs it.
constexpr const char* kThemeIconName = "lintrel";

// The tip ends at its first NUL, or at the end of its field when it holds none.
QString TipText(const NotifyIconData& data) {
  const size_t length = strnlen(data.szTip, sizeof data.szTip);
  return QString::fromUtf8(data.szTip, static_cast<qsizetype>(length));
}

// The Windows mouse message that stands for a Qt activation; 0 for none.
int EventNumber(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return tray_event::kLeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
      return tray_event::kLeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
      return tray_event::kRightButtonUp;
    default:
      return 0;
  }
}

// The window's tray menu as the item's menu carries it: a separator has no name or caption.
std::vector<DbusMenu::Item> MenuItems(const MenuLayout* menu) {
  std::vector<DbusMenu::Item> items;
  if (!menu) return items;
  for (const MenuItemLayout& item : menu->items) {
    if (item.separator)
      items.push_back({"", QString(), true});
    else
      items.push_back({item.name, QString::fromStdString(item.caption), false});
  }
  return items;
}

}  // namespace

QtNotifyIcon::QtNotifyIcon(QtUi& ui) : ui_(ui) {}

QtNotifyIcon::~QtNotifyIcon() = default;

bool QtNotifyIcon::ShellNotifyIcon(uint32_t message, const NotifyIconData& data) {
  if (message == kAdd) return Add(data);
  if (message == kModify) return Modify(data);
  if (message == kDelete) return Delete(data);
  return false;
}

// As Shell_NotifyIcon: one icon per window and id, and only icons the program has.
bool QtNotifyIcon::Add(const NotifyIconData& data) {
  const Key key{data.hWnd, data.uID};
  if (icons_.count(key)) return false;
  if ((data.uFlags & NotifyIconData::kIcon) && data.hIcon != ProgramIcon()) return false;
  if (!watcher_) {
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        SniTray::kWatcher, QDBusConnection::sessionBus(),
        QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, watcher_.get(),
                     [this](const QString&, const QString&, const QString& newOwner) {
                       if (!newOwner.isEmpty()) WatcherChanged();
                     });
  }
  Icon icon;
  if (data.uFlags & NotifyIconData::kTip) icon.tip = TipText(data);
  icon.callback = (data.uFlags & NotifyIconData::kMessage) &&
                  data.uCallbackMessage == tray_event::kMouseMove;
  Icon& added = icons_.emplace(key, std::move(icon)).first->second;
  // The X11 tray is for X11 windows only: on Wayland the icon waits for a watcher.
  if ((!SniTray::WatcherPresent() || !ShowAsItem(key, added)) && !OnWayland())
    ShowOnXEmbed(key, added);
  return true;
}

void QtNotifyIcon::ShowOnXEmbed(const Key& key, Icon& icon) {
  icon.xembed = std::make_unique<QSystemTrayIcon>(ui_.ProgramIcon());
  icon.xembed->setToolTip(icon.tip);
  if (icon.callback) {
    // Queued, as Windows posts the callback: the handler may open a menu or end the program,
    // which must not happen inside the tray's own mouse handling.
    QObject::connect(
        icon.xembed.get(), &QSystemTrayIcon::activated, icon.xembed.get(),
        [this, window = key.first](QSystemTrayIcon::ActivationReason reason) {
          Deliver(window, EventNumber(reason));
        },
        Qt::QueuedConnection);
  }
  // Shown now if the desktop has a tray, else as soon as one appears.
  icon.xembed->show();
  ReleaseCarriedPictures();
}

bool QtNotifyIcon::ShowAsItem(const Key& key, Icon& icon) {
  const WindowHandle window = key.first;
  std::vector<int> sizes(std::begin(kIconSizes), std::end(kIconSizes));
  SniLook look{kItemName, kItemName, icon.tip, kThemeIconName,
               SniTray::Pixmaps(ui_.ProgramIcon(), sizes)};
  ReleaseCarriedPictures();  // the item keeps copies of its own
  SniItem::Clicks clicks;
  if (icon.callback) {
    clicks.activate = [this, window](QPoint) { Deliver(window, tray_event::kLeftButtonUp); };
    clicks.contextMenu = [this, window](QPoint place) {
      Deliver(window, tray_event::kRightButtonUp, place);
    };
  } else {
    clicks.activate = clicks.contextMenu = [](QPoint) {};
  }
  const QtForm* form = ui_.FindForm(window);
  auto tray = std::make_unique<SniTray>(
      std::move(look), std::move(clicks), MenuItems(form ? form->TrayMenu() : nullptr),
      [this, window](const std::string& item) {
        if (QtForm* chooser = ui_.FindForm(window)) chooser->ChooseMenuItem(item);
      });
  if (!tray->Exported()) return false;
  icon.sni = std::move(tray);
  return true;
}

// A watcher that takes the name (a tray started after the program, or one that restarted) knows
// no item yet: each icon is announced to it, or moves over from the X11 tray.
void QtNotifyIcon::WatcherChanged() {
  for (auto& [key, icon] : icons_) {
    if (icon.sni) {
      icon.sni->Register();
    } else if (ShowAsItem(key, icon)) {
      icon.xembed.reset();
    }
  }
}

// The tip alone changes: the program has one icon, and its events go where they went.
bool QtNotifyIcon::Modify(const NotifyIconData& data) {
  const auto found = icons_.find({data.hWnd, data.uID});
  if (found == icons_.end()) return false;
  if (!(data.uFlags & NotifyIconData::kTip)) return true;
  Icon& icon = found->second;
  icon.tip = TipText(data);
  if (icon.xembed) icon.xembed->setToolTip(icon.tip);
  if (icon.sni) icon.sni->SetTip(icon.tip);
  return true;
}

bool QtNotifyIcon::Delete(const NotifyIconData& data) {
  const auto found = icons_.find({data.hWnd, data.uID});
  if (found == icons_.end()) return false;
  if (found->second.xembed) found->second.xembed->hide();
  icons_.erase(found);
  return true;
}

void QtNotifyIcon::Deliver(WindowHandle window, int number, std::optional<QPoint> place) {
  QtForm* form = ui_.FindForm(window);
  if (number == 0 || !form) return;
  if (place) ui_.SetNextPopupPlace(*place);
  form->DeliverMouseMove(0, 0, static_cast<float>(number * ui_.TwipsPerPixelX()), 0);
  ui_.SetNextPopupPlace(std::nullopt);
}

bool QtNotifyIcon::Available() {
  ui_.Application();
  return SniTray::WatcherPresent() || (!OnWayland() && QSystemTrayIcon::isSystemTrayAvailable());
}

// The program has one icon; its handle is the address of the one QIcon that holds it.
uintptr_t QtNotifyIcon::ProgramIcon() { return reinterpret_cast<uintptr_t>(&ui_.ProgramIcon()); }

}  // namespace lintrel::qt
