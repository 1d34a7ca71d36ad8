// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/drawing_surface.h"
#include "usage/usage_summary.h"

namespace lintrel {

inline constexpr uint32_t kReceivedColour = 0x00FF00;  // as the window's received figures
inline constexpr uint32_t kSentColour = 0xFF8000;      // and its sent ones

// The last days as bars on the surface, one column per day (the oldest at the left): received
// on its left half, sent on its right, each as high as its share of the largest amount of all
// the days, on black. A day without bytes shows no bar.
void DrawUsageChart(DrawingSurface& surface, const std::vector<UsageBytes>& days);

}  // namespace lintrel
