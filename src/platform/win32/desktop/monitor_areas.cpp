// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/monitor_areas.h"

#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

namespace {

struct Gathered {
  const ScreenUnits* units;
  std::vector<TwipsRect> areas;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& gathered = *reinterpret_cast<Gathered*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& work = info.rcWork;
  const ScreenUnits& units = *gathered.units;
  const TwipsRect area{units.TwipsX(work.left), units.TwipsY(work.top),
                        units.TwipsX(work.right - work.left), units.TwipsY(work.bottom - work.top)};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    gathered.areas.insert(gathered.areas.begin(), area);
  } else {
    gathered.areas.push_back(area);
  }
  return TRUE;
}

}  // namespace

std::vector<TwipsRect> MonitorWorkAreas(const ScreenUnits& units) {
  Gathered gathered{&units, {}};
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&gathered));
  return gathered.areas;
}

}  // namespace lintrel::win32
