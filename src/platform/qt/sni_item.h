// SPDX-License-Identifier: MIT
#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

#include "platform/qt/sni_types.h"

namespace lintrel::qt {

// What an item shows. Only its tip changes (SetTip), which the item announces.
struct SniLook {
  QString id, title, tip, iconName;
  QList<SniPixmap> pixmaps;
};

// org.kde.StatusNotifierItem: the tray icon over D-Bus, at /StatusNotifierItem. Clicks on it
// arrive as Activate and ContextMenu with the host's place for a menu.
class SniItem : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(QString IconThemePath READ IconThemePath)
  Q_PROPERTY(QDBusObjectPath Menu READ Menu)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QString IconName READ IconName)
  Q_PROPERTY(QList<lintrel::qt::SniPixmap> IconPixmap READ IconPixmap)
  Q_PROPERTY(QString OverlayIconName READ NoName)
  Q_PROPERTY(QList<lintrel::qt::SniPixmap> OverlayIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionIconName READ NoName)
  Q_PROPERTY(QList<lintrel::qt::SniPixmap> AttentionIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionMovieName READ NoName)
  Q_PROPERTY(lintrel::qt::SniToolTip ToolTip READ ToolTip)

 public:
  struct Clicks {
    std::function<void(QPoint)> activate, contextMenu;
  };
  static constexpr const char* kPath = "/StatusNotifierItem";
  static constexpr const char* kMenuPath = "/MenuBar";

  SniItem(QObject* host, SniLook look, Clicks clicks);

  QString Category() const { return QStringLiteral("ApplicationStatus"); }
  QString Id() const { return look_.id; }
  QString Title() const { return look_.title; }
  QString Status() const { return QStringLiteral("Active"); }
  int WindowId() const { return 0; }
  QString IconThemePath() const { return {}; }
  QDBusObjectPath Menu() const { return QDBusObjectPath(kMenuPath); }
  bool ItemIsMenu() const { return false; }
  QString IconName() const { return look_.iconName; }
  QList<SniPixmap> IconPixmap() const { return look_.pixmaps; }
  QString NoName() const { return {}; }
  QList<SniPixmap> NoPixmaps() const { return {}; }
  // The tip's first line is its title, the lines after it its text. The icon is named, not
  // given again as pictures: a tip that changes each second is fetched again each second.
  SniToolTip ToolTip() const;

  // A new tip, announced with NewToolTip when it differs from the one shown.
  void SetTip(const QString& tip);

 signals:
  void NewToolTip();

 public slots:
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  void Scroll(int delta, const QString& orientation);

 private:
  SniLook look_;
  Clicks clicks_;
};

}  // namespace lintrel::qt
