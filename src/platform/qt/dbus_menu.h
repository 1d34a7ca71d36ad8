// SPDX-License-Identifier: MIT
#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QList>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/sni_types.h"

namespace lintrel::qt {

// A window's pop-up menu as com.canonical.dbusmenu, for the trays that draw an item's menu
// themselves: one flat menu whose items never change (revision 1). Item i of the menu has id
// i + 1; 0 is the root.
class DbusMenu : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(uint Version READ Version)
  Q_PROPERTY(QString TextDirection READ TextDirection)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

 public:
  struct Item {
    std::string name;
    QString caption;  // "&" marks the access key
    bool separator = false;
  };

  DbusMenu(QObject* host, std::vector<Item> items,
           std::function<void(const std::string&)> onClicked);

  uint Version() const { return 3; }
  QString TextDirection() const { return QStringLiteral("ltr"); }
  QString Status() const { return QStringLiteral("normal"); }
  QStringList IconThemePath() const { return {}; }

 public slots:
  uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                 lintrel::qt::MenuLayoutItem& layout);
  QList<lintrel::qt::MenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                           const QStringList& propertyNames);
  QDBusVariant GetProperty(int id, const QString& name);
  void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
  QList<int> EventGroup(const QList<lintrel::qt::MenuEvent>& events);
  bool AboutToShow(int id);
  QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

 private:
  QVariantMap Properties(int id) const;
  bool Known(int id) const { return id >= 0 && id <= static_cast<int>(items_.size()); }
  // False for an id the menu lacks.
  bool Clicked(int id, const QString& eventId);

  std::vector<Item> items_;
  std::function<void(const std::string&)> onClicked_;
};

}  // namespace lintrel::qt
