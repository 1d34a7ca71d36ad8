// SPDX-License-Identifier: MIT
#include "platform/qt/dbus_menu.h"

#include <QTimer>
#include <utility>

namespace lintrel::qt {

namespace {

constexpr uint kRevision = 1;

// dbusmenu marks the access key with "_" and writes a plain underscore as "__".
QString DbusLabel(const QString& caption) {
  QString label;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      label += '&';
      ++i;
    } else if (c == '&') {
      label += '_';
    } else if (c == '_') {
      label += QStringLiteral("__");
    } else {
      label += c;
    }
  }
  return label;
}

}  // namespace

DbusMenu::DbusMenu(QObject* host, std::vector<Item> items,
                   std::function<void(const std::string&)> onClicked)
    : QDBusAbstractAdaptor(host), items_(std::move(items)), onClicked_(std::move(onClicked)) {}

QVariantMap DbusMenu::Properties(int id) const {
  if (id == 0) return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
  const Item& item = items_[static_cast<size_t>(id - 1)];
  if (item.separator) return {{QStringLiteral("type"), QStringLiteral("separator")}};
  return {{QStringLiteral("label"), DbusLabel(item.caption)}};
}

// Every property, whichever were asked for: the names only narrow what a host needs.
uint DbusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& /*propertyNames*/,
                         MenuLayoutItem& layout) {
  if (!Known(parentId)) parentId = 0;
  layout = {parentId, Properties(parentId), {}};
  if (parentId == 0 && recursionDepth != 0) {
    for (int id = 1; id <= static_cast<int>(items_.size()); ++id)
      layout.children.append({id, Properties(id), {}});
  }
  return kRevision;
}

QList<MenuItemProperties> DbusMenu::GetGroupProperties(const QList<int>& ids,
                                                       const QStringList& /*propertyNames*/) {
  QList<MenuItemProperties> found;
  for (int id : ids)
    if (Known(id)) found.append({id, Properties(id)});
  return found;
}

QDBusVariant DbusMenu::GetProperty(int id, const QString& name) {
  return QDBusVariant(Known(id) ? Properties(id).value(name) : QVariant());
}

void DbusMenu::Event(int id, const QString& eventId, const QDBusVariant& /*data*/,
                     uint /*timestamp*/) {
  Clicked(id, eventId);
}

QList<int> DbusMenu::EventGroup(const QList<MenuEvent>& events) {
  QList<int> idErrors;
  for (const MenuEvent& event : events)
    if (!Clicked(event.id, event.eventId)) idErrors.append(event.id);
  return idErrors;
}

bool DbusMenu::AboutToShow(int /*id*/) { return false; }

QList<int> DbusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
  for (int id : ids)
    if (!Known(id)) idErrors.append(id);
  return {};
}

// After the reply: the command may ask its question in a modal box, and the host waits for
// the answer to its call meanwhile.
bool DbusMenu::Clicked(int id, const QString& eventId) {
  if (!Known(id)) return false;
  if (id == 0 || eventId != QStringLiteral("clicked")) return true;
  const Item& item = items_[static_cast<size_t>(id - 1)];
  if (item.separator) return true;
  QTimer::singleShot(0, this, [this, name = item.name] { onClicked_(name); });
  return true;
}

}  // namespace lintrel::qt
