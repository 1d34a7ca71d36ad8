// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/clock.h"
#include "platform/interface_table.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace lintrel {

// The operating system's own services, one backend per platform (win32/system, linux).
std::unique_ptr<InterfaceTableService> MakeSystemInterfaceTable();
std::unique_ptr<Registry> MakeSystemRegistry();
std::unique_ptr<ProfileFiles> MakeSystemProfileFiles();
// argc and argv are those of main; Windows reads its own command line instead.
std::unique_ptr<Process> MakeSystemProcess(int argc, char** argv);
std::unique_ptr<Clock> MakeSystemClock();
std::unique_ptr<Locale> MakeSystemLocale();

}  // namespace lintrel
