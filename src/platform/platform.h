// SPDX-License-Identifier: MIT
#pragma once
#include "platform/clock.h"
#include "platform/interface_table.h"
#include "platform/locale.h"
#include "platform/notify_icon.h"
#include "platform/picture.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/usage_store.h"

namespace lintrel {

// Every service the program uses, handed to Main by the program's entry (or by a test).
struct Platform {
  InterfaceTableService& interfaceTable;
  Registry& registry;
  ProfileFiles& profiles;
  Process& process;
  Clock& clock;
  Locale& locale;
  Ui& ui;
  NotifyIcon& notifyIcon;
  Pictures& pictures;
  UsageStore& usage;
};

}  // namespace lintrel
