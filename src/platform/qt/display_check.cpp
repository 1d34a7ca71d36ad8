// SPDX-License-Identifier: MIT
#include "platform/qt/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace lintrel::qt {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The platforms Qt is asked to try, in order: the -platform option, else QT_QPA_PLATFORM (a list
// parted by ';'), else the X11 one this build of Qt defaults to.
std::string PlatformList(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return argv[i + 1];
    }
  }
  const std::string chosen = Variable("QT_QPA_PLATFORM");
  return chosen.empty() ? "xcb" : chosen;
}

bool XServerReachable() {
  if (Variable("DISPLAY").empty()) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

// The compositor's socket: $WAYLAND_DISPLAY, a path or a name in $XDG_RUNTIME_DIR.
bool WaylandReachable() {
  const std::string name = Variable("WAYLAND_DISPLAY");
  if (name.empty()) return false;
  const std::string path = name.front() == '/' ? name : Variable("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.front() != '/' || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// A platform name may carry options after a colon ("xcb:foo=1").
bool PlatformReachable(std::string_view platform) {
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return XServerReachable();
  if (platform.starts_with("wayland")) return WaylandReachable();
  return !platform.empty();
}

}  // namespace

bool DisplayReachable(int argc, char** argv) {
  const std::string list = PlatformList(argc, argv);
  std::string_view rest = list;
  for (;;) {
    const size_t semicolon = rest.find(';');
    if (PlatformReachable(rest.substr(0, semicolon))) return true;
    if (semicolon == std::string_view::npos) return false;
    rest.remove_prefix(semicolon + 1);
  }
}

void EndUnlessDisplayReachable(int argc, char** argv) {
  if (DisplayReachable(argc, argv)) return;
  std::fputs(
      "lintrel: no display to show the window on; `lintrel-cli watch` shows the figures in a "
      "terminal\n",
      stderr);
  std::exit(1);
}

}  // namespace lintrel::qt
