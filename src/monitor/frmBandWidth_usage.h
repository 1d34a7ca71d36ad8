// SPDX-License-Identifier: MIT
#pragma once
#include "platform/clock.h"
#include "platform/usage_store.h"
#include "stats/CIpHelper.h"
#include "usage/usage_recorder.h"

namespace lintrel {

// The monitor window's recording of usage: each tick's reading goes to it, what it adds up to
// is written once a minute and at the program's way out. A store that refuses never stops the
// window: its cause is said once on standard error.
class MonitorUsageRecording {
 public:
  MonitorUsageRecording(UsageStore& store, Clock& clock) : recorder_(store, clock) {}
  void Tick(const CInterfaces& reading, bool readingFailed);
  // The bytes since the last tick count too: `helper` reads them, when the window has one.
  void WayOut(CIpHelper* helper);

 private:
  void SayFailure();
  UsageRecorder recorder_;
};

}  // namespace lintrel
