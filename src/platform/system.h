// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/interface_table.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/usage_store.h"

namespace lintrel {

// The operating system's own services, one backend per platform (win32/system, linux).
std::unique_ptr<InterfaceTableService> MakeSystemInterfaceTable();
std::unique_ptr<Registry> MakeSystemRegistry();
std::unique_ptr<ProfileFiles> MakeSystemProfileFiles();
// argc and argv are those of main; Windows reads its own command line instead.
std::unique_ptr<Process> MakeSystemProcess(int argc, char** argv);
std::unique_ptr<Clock> MakeSystemClock();
std::unique_ptr<Locale> MakeSystemLocale();
// The usage database at `path`, opened at its first use (platform/sqlite).
std::unique_ptr<UsageStore> MakeSystemUsageStore(const std::string& path);
// Where the user's usage database lives, given the program's own folder (with its separator at
// the end): Linux $XDG_DATA_HOME/lintrel/usage.sqlite, by default under ~/.local/share;
// Windows beside Lintrel.ini.
std::string UsageStorePath(const std::string& appPath);

}  // namespace lintrel
