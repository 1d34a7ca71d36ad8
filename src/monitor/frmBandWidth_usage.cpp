// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth_usage.h"

#include <cstdio>

namespace lintrel {

void MonitorUsageRecording::Tick(const CInterfaces& reading, bool readingFailed) {
  // A failed reading counts nothing: the next one takes its bytes.
  if (!readingFailed) recorder_.Observe(reading);
  recorder_.FlushIfDue();
  SayFailure();
}

void MonitorUsageRecording::WayOut(CIpHelper* helper) {
  if (helper != nullptr) {
    const std::shared_ptr<CInterfaces> reading = helper->Interfaces();
    if (!helper->LastReadingFailed()) recorder_.Observe(*reading);
  }
  recorder_.Flush();
  SayFailure();
}

void MonitorUsageRecording::SayFailure() {
  if (const auto why = recorder_.UnsaidFailure()) {
    std::fprintf(stderr, "lintrel: usage is not recorded: %s\n", why->c_str());
  }
}

}  // namespace lintrel
