// SPDX-License-Identifier: MIT
#include "monitor/update_gate.h"

namespace lintrel {

bool IsNewSecond(int64_t lastSampleSecond, int64_t nowSecond) {
  return nowSecond != lastSampleSecond;
}

bool TopsReset::Due(int64_t nowMs) {
  if (nowMs < dueMs_) return false;
  dueMs_ += kTopsResetMs;
  return true;
}

}  // namespace lintrel
