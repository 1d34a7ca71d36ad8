// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The structures the StatusNotifierItem and com.canonical.dbusmenu interfaces carry, as D-Bus
// marshals them.
namespace lintrel::qt {

// (iiay): a picture as ARGB32 in network byte order.
struct SniPixmap {
  int width = 0, height = 0;
  QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

// (sa(iiay)ss): icon name, icon pictures, title, text.
struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title, text;
};

// (ia{sv}av): one menu item, its properties, and its children, each a variant of the same.
struct MenuLayoutItem {
  int id = 0;
  QVariantMap properties;
  QList<MenuLayoutItem> children;
};

// (ia{sv}): an item's properties.
struct MenuItemProperties {
  int id = 0;
  QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

// (isvu): an event on an item, as EventGroup takes them.
struct MenuEvent {
  int id = 0;
  QString eventId;
  QDBusVariant data;
  uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

// Makes the types known to Qt's D-Bus marshalling; once, before the first object is exported.
void RegisterSniTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event);

}  // namespace lintrel::qt

Q_DECLARE_METATYPE(lintrel::qt::SniPixmap)
Q_DECLARE_METATYPE(lintrel::qt::SniToolTip)
Q_DECLARE_METATYPE(lintrel::qt::MenuLayoutItem)
Q_DECLARE_METATYPE(lintrel::qt::MenuItemProperties)
Q_DECLARE_METATYPE(lintrel::qt::MenuEvent)
