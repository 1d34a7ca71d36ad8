// SPDX-License-Identifier: MIT
#include "platform/qt/sni_tray.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QtEndian>
#include <utility>

namespace lintrel::qt {

namespace {

QString NextServiceName() {
  static int made = 0;
  return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
      .arg(QCoreApplication::applicationPid())
      .arg(++made);
}

}  // namespace

SniTray::SniTray(SniLook look, SniItem::Clicks clicks, std::vector<DbusMenu::Item> menu,
                 std::function<void(const std::string&)> onMenuItem)
    : service_(NextServiceName()) {
  RegisterSniTypes();
  // The adaptors belong to their hosts, which delete them.
  item_ = new SniItem(&itemHost_, std::move(look), std::move(clicks));
  new DbusMenu(&menuHost_, std::move(menu), std::move(onMenuItem));
  QDBusConnection bus = QDBusConnection::sessionBus();
  exported_ = bus.isConnected() &&
              bus.registerObject(SniItem::kPath, &itemHost_, QDBusConnection::ExportAdaptors) &&
              bus.registerObject(SniItem::kMenuPath, &menuHost_,
                                 QDBusConnection::ExportAdaptors) &&
              bus.registerService(service_);
  if (exported_) {
    Register();
  } else {
    Withdraw();
  }
}

SniTray::~SniTray() { Withdraw(); }

// The watcher forgets an item whose service leaves the bus. Only what this tray holds goes: the
// paths may be another tray's where this one could not take them.
void SniTray::Withdraw() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.unregisterService(service_);
  if (bus.objectRegisteredAt(SniItem::kPath) == &itemHost_) bus.unregisterObject(SniItem::kPath);
  if (bus.objectRegisteredAt(SniItem::kMenuPath) == &menuHost_)
    bus.unregisterObject(SniItem::kMenuPath);
}

void SniTray::Register() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                     QStringLiteral("RegisterStatusNotifierItem"));
  call << service_;
  QDBusConnection::sessionBus().asyncCall(call);
}

QList<SniPixmap> SniTray::Pixmaps(const QIcon& icon, const std::vector<int>& sizes) {
  QList<SniPixmap> pixmaps;
  for (int size : sizes) {
    const QImage image =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    SniPixmap pixmap{image.width(), image.height(), {}};
    pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x, out += 4) qToBigEndian(row[x], out);
    }
    pixmaps.append(std::move(pixmap));
  }
  return pixmaps;
}

bool SniTray::WatcherPresent() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface()->isServiceRegistered(kWatcher).value();
}

}  // namespace lintrel::qt
