// SPDX-License-Identifier: MIT
#include "cli/shared_reading.h"

namespace lintrel {

Reading SharedReading::At(std::chrono::steady_clock::time_point now) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A caller that asked before another's reading was taken (and waited for it) takes that one.
  if (takenAt_ && now - *takenAt_ < kShareTime) return last_;
  std::shared_ptr<CInterfaces> interfaces = helper_.Interfaces();
  last_ = helper_.LastReadingFailed() ? Reading{nullptr, helper_.LastError(), helper_.LastFailure()}
                                      : Reading{std::move(interfaces)};
  if (usage_) last_.usage = usage_();
  takenAt_ = now;
  return last_;
}

}  // namespace lintrel
