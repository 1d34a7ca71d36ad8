// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "monitor/window_beside.h"

namespace lintrel {
namespace {

// A work area of 15360 x 11130 twips below a 390-twip panel, and a window of 5145 x 1875
// (the monitor window's outer size at 96 dpi) placing one of 4950 x 4500 beside it.
TEST(PlaceBeside, TakesTheFirstSideWithRoomAndKeepsTheWholeWindowInTheArea) {
  const TwipsRect area{0, 390, 15360, 11130};
  const struct {
    const char* where;
    TwipsRect other;
    TwipsRect placed;
  } cases[] = {
      {"at the top left: to its right", {0, 390, 5145, 1875}, {5145, 390, 4950, 4500}},
      {"at the right edge: to its left", {10215, 390, 5145, 1875}, {5265, 390, 4950, 4500}},
      {"low on the screen: raised to stay whole", {3000, 9000, 5145, 1875},
       {8145, 7020, 4950, 4500}},
      {"above the area's top: brought down into it", {0, 0, 5145, 1875}, {5145, 390, 4950, 4500}},
      {"as wide as the area: below it", {0, 390, 15360, 1875}, {0, 2265, 4950, 4500}},
      {"as wide and low: above it", {0, 8000, 15360, 1875}, {0, 3500, 4950, 4500}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceBeside(c.other, 4950, 4500, area), c.placed) << c.where;
}

TEST(PlaceBeside, WithNoRoomOnAnySideTheWindowStaysInTheAreaItsTopLeftFirst) {
  const TwipsRect area{0, 0, 6000, 5000};
  EXPECT_EQ(PlaceBeside({0, 0, 6000, 5000}, 4950, 4500, area), (TwipsRect{1050, 0, 4950, 4500}));
  // Larger than the area: its title bar and first line are what must be seen.
  EXPECT_EQ(PlaceBeside({0, 0, 6000, 5000}, 7000, 6000, area), (TwipsRect{0, 0, 7000, 6000}));
}

}  // namespace
}  // namespace lintrel
