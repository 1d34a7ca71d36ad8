// SPDX-License-Identifier: MIT
#include "platform/qt/sni_item.h"

#include <QTimer>
#include <utility>

namespace lintrel::qt {

SniItem::SniItem(QObject* host, SniLook look, Clicks clicks)
    : QDBusAbstractAdaptor(host), look_(std::move(look)), clicks_(std::move(clicks)) {
  // NewToolTip goes out on the bus as the adaptor's signal.
  setAutoRelaySignals(true);
}

SniToolTip SniItem::ToolTip() const {
  const qsizetype end = look_.tip.indexOf(u'\n');
  if (end < 0) return {look_.iconName, {}, look_.tip, {}};
  return {look_.iconName, {}, look_.tip.left(end), look_.tip.mid(end + 1)};
}

void SniItem::SetTip(const QString& tip) {
  if (tip == look_.tip) return;
  look_.tip = tip;
  emit NewToolTip();
}

// After the reply, as Windows posts a tray icon's message: the handler may open a menu or ask a
// question, and the host waits for its call's answer meanwhile.
void SniItem::Activate(int x, int y) {
  QTimer::singleShot(0, this, [this, x, y] { clicks_.activate(QPoint(x, y)); });
}

void SniItem::ContextMenu(int x, int y) {
  QTimer::singleShot(0, this, [this, x, y] { clicks_.contextMenu(QPoint(x, y)); });
}

// A middle click and the wheel mean nothing to the program, as on Windows.
void SniItem::SecondaryActivate(int /*x*/, int /*y*/) {}
void SniItem::Scroll(int /*delta*/, const QString& /*orientation*/) {}

}  // namespace lintrel::qt
