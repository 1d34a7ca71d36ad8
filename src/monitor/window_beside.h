// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui.h"

namespace lintrel {

// Where a window of the given size stands beside another one and is seen whole within the area:
// to its right, else to its left, else below it, else above it, level with its edge; where no
// side has room, as near the right side as the area allows.
TwipsRect PlaceBeside(const TwipsRect& other, int width, int height, const TwipsRect& area);

}  // namespace lintrel
