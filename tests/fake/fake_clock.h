#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace lintrel::fake {

// A clock that shows whatever a test sets.
class FakeClock : public Clock {
 public:
  int64_t LocalSeconds() override { return seconds; }

  int64_t seconds = 0;
};

}  // namespace lintrel::fake
