// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/ui.h"

namespace lintrel {

struct WindowPlace {
  int left = 0, top = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Where a window of this outer size stands to be seen whole: on the monitor that holds the most
// of it, or, where no monitor holds any of it, on the nearest one; moved only as far as it takes.
// The left and top edges are brought in first and the right and bottom ones after, so a window
// larger than its monitor overhangs it to the left and above. No monitors: the place as it is.
WindowPlace PlaceOnMonitors(WindowPlace place, int width, int height,
                            const std::vector<TwipsRect>& monitors);

}  // namespace lintrel
