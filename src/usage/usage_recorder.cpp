// SPDX-License-Identifier: MIT
#include "usage/usage_recorder.h"

#include <vector>

#include "text/cut_at_null.h"
#include "text/ole_date.h"

namespace lintrel {
namespace {

constexpr int64_t kSecondsPerHour = 3600;

int64_t FloorDivide(int64_t value, int64_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

}  // namespace

int32_t LocalDayNow(Clock& clock) {
  return UnixDayOfLocalSeconds(clock.LocalSeconds());
}

UsageInterface UsageInterfaceOf(const CInterface& record) {
  return {CutAtNull(record.InterfaceName()), record.AdapterAddress()};
}

void UsageRecorder::Observe(const CInterfaces& reading) {
  const int64_t monotonicMs = clock_.MonotonicMilliseconds();
  const int64_t utcHour = FloorDivide(clock_.UnixSeconds(), kSecondsPerHour);
  const int32_t localDay = LocalDayNow(clock_);
  std::vector<UsageReading> links;
  links.reserve(static_cast<size_t>(reading.Count()));
  for (const auto& record : reading) {
    links.push_back({UsageInterfaceOf(*record),
                     record->InterfaceIndex(),
                     record->BytesReceived64(),
                     record->BytesSent64()});
  }
  accounting_.Observe(monotonicMs, utcHour, localDay, links);
  if (!lastFlushMs_) lastFlushMs_ = monotonicMs;
}

std::optional<bool> UsageRecorder::FlushIfDue() {
  if (lastFlushMs_ && clock_.MonotonicMilliseconds() - *lastFlushMs_ >= kFlushIntervalMs) {
    return Flush();
  }
  return std::nullopt;
}

bool UsageRecorder::Flush() {
  lastFlushMs_ = clock_.MonotonicMilliseconds();
  if (!accounting_.HasPending()) return true;
  const bool written = accounting_.Flush(store_, clock_.BootId(),
                                          [this] { return clock_.MonotonicMilliseconds(); });
  failing_ = !written;
  if (written) failureSaid_ = false;
  return written;
}

std::optional<std::string> UsageRecorder::UnsaidFailure() {
  if (!failing_ || failureSaid_) return std::nullopt;
  failureSaid_ = true;
  return store_.LastError();
}

}  // namespace lintrel
