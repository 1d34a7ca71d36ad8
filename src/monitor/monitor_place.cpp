// SPDX-License-Identifier: MIT
#include "monitor/monitor_place.h"

#include <algorithm>
#include <cstdint>

namespace lintrel {

namespace {

// The length two spans [a, a + aLength) and [b, b + bLength) share; 0 when apart.
int64_t Overlap(int64_t a, int64_t aLength, int64_t b, int64_t bLength) {
  return std::max<int64_t>(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

// How far apart two spans are; 0 when they touch or share a part.
int64_t Gap(int64_t a, int64_t aLength, int64_t b, int64_t bLength) {
  if (a + aLength < b) return b - (a + aLength);
  if (b + bLength < a) return a - (b + bLength);
  return 0;
}

// Keeps [place, place + length) inside [start, start + size): the start edge first.
int Clamp(int place, int length, int start, int size) {
  int64_t kept = std::max<int64_t>(place, start);
  const int64_t last = int64_t{start} + size - length;
  if (last < kept) kept = last;
  return static_cast<int>(kept);
}

}  // namespace

WindowPlace PlaceOnMonitors(WindowPlace place, int width, int height,
                            const std::vector<TwipsRect>& monitors) {
  if (monitors.empty()) return place;
  const TwipsRect* chosen = nullptr;
  int64_t mostShared = 0;
  for (const TwipsRect& monitor : monitors) {
    const int64_t shared = Overlap(place.left, width, monitor.left, monitor.width) *
                           Overlap(place.top, height, monitor.top, monitor.height);
    if (shared > mostShared) chosen = &monitor, mostShared = shared;
  }
  if (!chosen) {
    double nearest = 0;
    for (const TwipsRect& monitor : monitors) {
      const int64_t dx = Gap(place.left, width, monitor.left, monitor.width);
      const int64_t dy = Gap(place.top, height, monitor.top, monitor.height);
      const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
      if (!chosen || distance < nearest) chosen = &monitor, nearest = distance;
    }
  }
  return {Clamp(place.left, width, chosen->left, chosen->width),
          Clamp(place.top, height, chosen->top, chosen->height)};
}

}  // namespace lintrel
