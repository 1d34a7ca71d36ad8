#include <windows.h>

#include <cstdlib>

#include "app/main.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "platform/system.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace lintrel;
  try {
    // The process reads the command line itself; the C runtime's copy serves the desktop.
    int argc = __argc;
    const auto process = MakeSystemProcess(argc, __argv);
    const auto registry = MakeSystemRegistry();
    const auto interfaceTable = MakeSystemInterfaceTable();
    const auto profiles = MakeSystemProfileFiles();
    const auto clock = MakeSystemClock();
    const auto locale = MakeSystemLocale();
    const auto ui = MakeDesktopUi(argc, __argv);
    const auto notifyIcon = MakeDesktopNotifyIcon(*ui);
    Platform platform{*interfaceTable, *registry, *profiles, *process,
                      *clock,          *locale,   *ui,       *notifyIcon};
    return Main(platform);
  } catch (...) {
    // Nothing is shown: the program simply did not start.
    return 1;
  }
}
