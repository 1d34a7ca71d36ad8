// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui.h"

namespace lintrel {

// What the monitor window keeps between runs, as plain values: the window maps them to its
// controls, so the store that keeps them knows no control.
struct MonitorSettings {
  int32_t top = 0, left = 0;    // the outer frame's top-left corner, twips
  int16_t connectionIndex = 0;  // the interface list's entry
  bool transparent = false;     // the translucency box
};

// The monitors' work areas and the window's outer size, twips: a loaded place keeps the window
// whole on a monitor.
struct ScreenFit {
  std::vector<TwipsRect> monitors;
  int windowWidth = 0, windowHeight = 0;
};

// Where the monitor window keeps its settings (the settings file).
class MonitorSettingsStore {
 public:
  virtual ~MonitorSettingsStore() = default;
  virtual MonitorSettings LoadSettings(const ScreenFit& fit) = 0;
  virtual void SaveSettings(const MonitorSettings& values) = 0;
};

}  // namespace lintrel
