// SPDX-License-Identifier: MIT
#include "platform/qt/file_limit.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace lintrel::qt {

namespace {

// What the window holds open at once, with room to spare: on an X server with a window manager,
// a tray and an accessibility bus a start holds 20 (the X connection, the session and
// accessibility buses, GLib's and Qt's wake-ups, the netlink socket, the lock, fonts and plugins
// being read) and the information window, the about box, the tray's menu and a save at most 25;
// a desktop's input method, session manager or theme adds a few connections more.
constexpr rlim_t kFilesNeeded = 64;

}  // namespace

void EndUnlessEnoughFilesMayOpen() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kFilesNeeded) return;
  if (limit.rlim_max > limit.rlim_cur) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur >= kFilesNeeded) return;
  std::fprintf(stderr,
               "lintrel: the window needs %llu open files, and this process may open only %llu "
               "(ulimit -n)\n",
               static_cast<unsigned long long>(kFilesNeeded),
               static_cast<unsigned long long>(limit.rlim_cur));
  std::exit(1);
}

}  // namespace lintrel::qt
