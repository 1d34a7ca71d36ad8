// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;

namespace lintrel::qt {

// Tells of any change of the monitors: one added or removed, or one's geometry, work area or
// scale changed. A burst of signals (a monitor unplugged moves and resizes the others) is told
// once, from the event loop, after the burst.
class ScreenWatch : public QObject {
 public:
  explicit ScreenWatch(std::function<void()> onChange);

 private:
  void Watch(QScreen* screen);

  std::function<void()> onChange_;
  QTimer settle_;
};

}  // namespace lintrel::qt
