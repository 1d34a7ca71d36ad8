// SPDX-License-Identifier: MIT
#include "entry/run_lintrel.h"

#include <cstdio>
#include <exception>
#include <new>

#include "app/main.h"
#include "app/startup.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace lintrel {

int RunLintrel(int& argc, char** argv) {
  try {
    // The process reads its arguments before the desktop takes its own options out of argv.
    const auto process = MakeSystemProcess(argc, argv);
    const auto registry = MakeSystemRegistry();
    const auto interfaceTable = MakeSystemInterfaceTable();
    const auto profiles = MakeSystemProfileFiles();
    const auto clock = MakeSystemClock();
    const auto locale = MakeSystemLocale();
    const auto ui = MakeDesktopUi(argc, argv);
    const auto notifyIcon = MakeDesktopNotifyIcon(*ui);
    const auto pictures = MakeDesktopPictures(*ui);
    const auto usage = MakeSystemUsageStore(UsageStorePath(SettleAppPath(*process)));
    Platform platform{*interfaceTable, *registry, *profiles,   *process,  *clock,
                      *locale,         *ui,       *notifyIcon, *pictures, *usage};
    return Main(platform);
  } catch (const std::bad_alloc&) {
    // One line on standard error at least: a program that ends without a word looks as if it
    // never ran.
    std::fputs("lintrel: not enough memory, the program ends\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lintrel: the program ends on an error: %s\n", error.what());
  } catch (...) {
    std::fputs("lintrel: the program ends on an unknown error\n", stderr);
  }
  return 1;
}

}  // namespace lintrel
