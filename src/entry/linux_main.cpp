// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstring>

#include "entry/run_lintrel.h"
#include "lintrel_version.h"

namespace {

constexpr const char* kUsage =
    "Usage: lintrel [-installautorun | -uninstallautorun]\n"
    "Shows the network traffic of this computer in a small window that stays on top.\n"
    "\n"
    "  -installautorun    write the autostart entry that starts lintrel at log-on, then end\n"
    "  -uninstallautorun  remove the autostart entry, then end\n"
    "  --help             show this help and end\n"
    "  --version          show the version and end\n"
    "\n"
    "Each switch counts only alone on the line. The two autostart switches end with status 0\n"
    "when the entry was written or removed, 1 when not; the entry is QuenLintrel.desktop in\n"
    "the autostart folder under the first folder of $XDG_CONFIG_DIRS (/etc/xdg by default),\n"
    "or, where that cannot be written, in $XDG_CONFIG_HOME/autostart for this user alone.\n"
    "The settings live in $XDG_CONFIG_HOME/Lintrel/Lintrel.ini (~/.config/Lintrel/Lintrel.ini\n"
    "by default). lintrel-cli shows the same readings in a terminal.\n";

constexpr const char* kVersion = "lintrel " LINTREL_VERSION_TEXT "\n"
                                 LINTREL_COPYRIGHT "\n"
                                 "Licensed under the " LINTREL_LICENCE ".\n";

// A text that did not reach its reader (a closed pipe, a full disk) is a failure.
int Print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything of the program starts, so that they need no display. Everything
  // else, the window's own switches too, goes to the program as it is.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Print(kUsage);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return Print(kVersion);
  return lintrel::RunLintrel(argc, argv);
}
