// SPDX-License-Identifier: MIT
#include "platform/qt/platform_choice.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lintrel::qt {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG_CURRENT_DESKTOP is a list parted by ':', such as "ubuntu:GNOME" or "KDE".
bool DesktopIs(std::string_view wanted) {
  const std::string desktops = Variable("XDG_CURRENT_DESKTOP");
  size_t start = 0;
  while (start <= desktops.size()) {
    const size_t end = std::min(desktops.find(':', start), desktops.size());
    if (std::string_view(desktops).substr(start, end - start) == wanted) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void ChoosePlatform() {
  if (!Variable("QT_QPA_PLATFORM").empty()) return;
  if (Variable("WAYLAND_DISPLAY").empty()) return;  // Qt's own default: X11
  const bool keepsPromises = DesktopIs("GNOME") || DesktopIs("KDE");
  const bool xwayland = !Variable("DISPLAY").empty();
  setenv("QT_QPA_PLATFORM", keepsPromises && xwayland ? "xcb" : "wayland", 1);
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

void TellOfWaylandLimits() {
  static bool told = false;
  if (told) return;
  told = true;
  std::fputs(
      "lintrel: on Wayland the compositor places windows and decides which stay on top: the "
      "window may open elsewhere than its saved place (which stays saved) and go under other "
      "windows. Ask the compositor for it; on sway, add to its config:\n"
      "  for_window [app_id=\"io.github.lintrel.Lintrel\"] floating enable, sticky enable, "
      "move position X Y\n",
      stderr);
}

}  // namespace lintrel::qt
