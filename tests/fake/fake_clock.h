// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace lintrel::fake {

// A clock that shows whatever a test sets.
class FakeClock : public Clock {
 public:
  int64_t LocalSeconds() override { return seconds; }
  int MillisecondsIntoSecond() override { return milliseconds; }

  int64_t seconds = 0;
  int milliseconds = 0;  // into the current second, 0 to 999
};

}  // namespace lintrel::fake
