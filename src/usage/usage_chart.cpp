// SPDX-License-Identifier: MIT
#include "usage/usage_chart.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui.h"

namespace lintrel {
namespace {

void Bar(DrawingSurface& surface, int left, int right, uint64_t amount, uint64_t most,
         uint32_t colour) {
  const int height = surface.PixelHeight();
  if (amount == 0 || most == 0 || right <= left) return;
  // At least a pixel, so that a day with a few bytes still shows it had some.
  const int barHeight = std::max(
      1, static_cast<int>(static_cast<long double>(amount) / static_cast<long double>(most) *
                          height));
  surface.FillRows(left, right, height - barHeight,
                   std::vector<Rgb>(static_cast<size_t>(barHeight), RgbFromHex(colour)));
}

}  // namespace

void DrawUsageChart(DrawingSurface& surface, const std::vector<UsageBytes>& days) {
  const int width = surface.PixelWidth(), height = surface.PixelHeight();
  surface.FillRows(0, width, 0, std::vector<Rgb>(static_cast<size_t>(std::max(0, height))));
  uint64_t most = 0;
  for (const UsageBytes& day : days) most = std::max({most, day.received, day.sent});
  const int count = static_cast<int>(days.size());
  for (int i = 0; i < count; ++i) {
    // Each day's column, with a pixel's gap before the next.
    const int left = width * i / count, right = width * (i + 1) / count - 1;
    const int middle = (left + right) / 2;
    Bar(surface, left, middle, days[static_cast<size_t>(i)].received, most, kReceivedColour);
    Bar(surface, middle, right, days[static_cast<size_t>(i)].sent, most, kSentColour);
  }
  surface.Refresh();
}

}  // namespace lintrel
