// SPDX-License-Identifier: MIT
#include "monitor/monitor_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace lintrel {
namespace {

// Two 1920x1080 monitors side by side at 15 twips a pixel, LEFT the primary; the window is the
// monitor window's outer size.
constexpr int kW = 28800, kH = 16200;
constexpr int kWindowWidth = 5145, kWindowHeight = 1830;
const TwipsRect kLeft{0, 0, kW, kH}, kRight{kW, 0, kW, kH};

TEST(PlaceOnMonitors, KeepsThePlaceOnTheMonitorItFallsOnAndBringsOnlyAStrayOneOntoTheNearest) {
  const struct {
    const char* what;
    std::vector<TwipsRect> monitors;
    WindowPlace saved, expected;
  } cases[] = {
      {"on LEFT", {kLeft, kRight}, {1200, 2400}, {1200, 2400}},
      {"on RIGHT", {kLeft, kRight}, {kW + 1200, 2400}, {kW + 1200, 2400}},
      {"at RIGHT's far corner", {kLeft, kRight}, {2 * kW - kWindowWidth, kH - kWindowHeight},
       {2 * kW - kWindowWidth, kH - kWindowHeight}},
      {"over RIGHT's right edge", {kLeft, kRight}, {2 * kW - 1000, 2400},
       {2 * kW - kWindowWidth, 2400}},
      {"straddling, mostly on RIGHT", {kLeft, kRight}, {kW - 1000, 2400}, {kW, 2400}},
      {"straddling, mostly on LEFT", {kLeft, kRight}, {kW - 4000, 2400},
       {kW - kWindowWidth, 2400}},
      {"below both", {kLeft, kRight}, {kW + 1200, kH + 9000}, {kW + 1200, kH - kWindowHeight}},
      {"right of both", {kLeft, kRight}, {3 * kW, 2400}, {2 * kW - kWindowWidth, 2400}},
      {"left of both", {kLeft, kRight}, {-9000, -300}, {0, 0}},
      {"on a monitor left of the primary", {kLeft, {-kW, 0, kW, kH}}, {-kW + 600, 300},
       {-kW + 600, 300}},
      {"on a monitor above the primary", {kLeft, {0, -kH, kW, kH}}, {600, -kH + 300},
       {600, -kH + 300}},
      {"above a monitor above the primary", {kLeft, {0, -kH, kW, kH}}, {600, -2 * kH},
       {600, -kH}},
      {"RIGHT unplugged", {kLeft}, {kW + 1200, 2400}, {kW - kWindowWidth, 2400}},
      // A work area below a panel: the window comes out from under the panel.
      {"under a top panel", {{0, 450, kW, kH - 450}}, {1200, 0}, {1200, 450}},
      // The top and left edges come in first: the window overhangs to the left and above.
      {"a monitor smaller than the window", {{0, 0, 3000, 1000}}, {500, -300}, {-2145, -830}},
      {"no monitors", {}, {-500, 99999}, {-500, 99999}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceOnMonitors(c.saved, kWindowWidth, kWindowHeight, c.monitors), c.expected)
        << c.what;
  }
}

TEST(PlaceOnMonitors, ANearestMonitorFarAwayNeedsNoOverflow) {
  const std::vector<TwipsRect> monitors = {{-2'000'000'000, 0, 1000, 1000},
                                            {2'000'000'000, 0, 1000, 1000}};
  EXPECT_EQ(PlaceOnMonitors({2'100'000'000, 0}, 100, 100, monitors),
            (WindowPlace{2'000'000'900, 0}));
}

}  // namespace
}  // namespace lintrel
