// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/ui.h"
#include "platform/win32/desktop/screen_units.h"

namespace lintrel::win32 {

// Every monitor's work area (the part the taskbar leaves), in twips of the virtual screen, the
// primary monitor first.
std::vector<TwipsRect> MonitorWorkAreas(const ScreenUnits& units);

}  // namespace lintrel::win32
