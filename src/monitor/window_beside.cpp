// SPDX-License-Identifier: MIT
#include "monitor/window_beside.h"

#include <algorithm>
#include <cstdint>

namespace lintrel {

namespace {

// The start of a span of the given length kept within [low, low + room); a span longer than the
// room starts at low, so that its beginning (a title bar, a first line) is seen.
int64_t Within(int64_t start, int64_t length, int64_t low, int64_t room) {
  return std::max(low, std::min(start, low + room - length));
}

bool Inside(int64_t start, int64_t length, int64_t low, int64_t room) {
  return start >= low && start + length <= low + room;
}

}  // namespace

TwipsRect PlaceBeside(const TwipsRect& other, int width, int height, const TwipsRect& area) {
  const int64_t top = Within(other.top, height, area.top, area.height);
  const int64_t left = Within(other.left, width, area.left, area.width);
  const struct {
    int64_t left, top;
  } sides[] = {
      {int64_t{other.left} + other.width, top},   // right
      {int64_t{other.left} - width, top},         // left
      {left, int64_t{other.top} + other.height},  // below
      {left, int64_t{other.top} - height},        // above
  };
  for (const auto& side : sides) {
    if (Inside(side.left, width, area.left, area.width) &&
        Inside(side.top, height, area.top, area.height)) {
      return {static_cast<int>(side.left), static_cast<int>(side.top), width, height};
    }
  }
  return {static_cast<int>(Within(sides[0].left, width, area.left, area.width)),
          static_cast<int>(top), width, height};
}

}  // namespace lintrel
