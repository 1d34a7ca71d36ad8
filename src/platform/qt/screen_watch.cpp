// SPDX-License-Identifier: MIT
#include "platform/qt/screen_watch.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace lintrel::qt {

ScreenWatch::ScreenWatch(std::function<void()> onChange) : onChange_(std::move(onChange)) {
  settle_.setSingleShot(true);
  settle_.setInterval(0);
  QObject::connect(&settle_, &QTimer::timeout, this, [this] { onChange_(); });
  auto* application = qGuiApp;
  QObject::connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    Watch(screen);
    settle_.start();
  });
  QObject::connect(application, &QGuiApplication::screenRemoved, this,
                   [this](QScreen*) { settle_.start(); });
  QObject::connect(application, &QGuiApplication::primaryScreenChanged, this,
                   [this](QScreen*) { settle_.start(); });
  for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
}

void ScreenWatch::Watch(QScreen* screen) {
  const auto changed = [this] { settle_.start(); };
  QObject::connect(screen, &QScreen::geometryChanged, this, changed);
  QObject::connect(screen, &QScreen::availableGeometryChanged, this, changed);
  QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, this, changed);
}

}  // namespace lintrel::qt
