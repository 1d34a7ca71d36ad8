// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/metrics_exposition.h"
#include "stats/CIpHelper.h"

namespace lintrel {

// One reading of the interface table, as the scrapers of a second share it.
struct Reading {
  std::shared_ptr<const CInterfaces> interfaces;  // empty when the reading failed
  uint32_t error = InterfaceTableService::kNoError;  // CIpHelper::LastError of a failed one
  std::string failure{};  // and CIpHelper::LastFailure, the system's words for it
  std::vector<InterfaceUsage> usage{};  // the usage recorded, where there is any
};

// Hands out the reading taken less than half a second ago, else takes a new one: however many
// scrapers come, the table is read at most twice a second. Not for a whole second: a scraper
// that comes once a second (Prometheus stores each value at the time of its scrape) would now
// and then, by its jitter, get the reading of its previous scrape, and every rate over ten
// seconds that begins or ends there would be off by a tenth.
class SharedReading {
 public:
  static constexpr std::chrono::milliseconds kShareTime{500};

  using UsageSource = std::function<std::vector<InterfaceUsage>()>;
  // `usage`, when given, is asked with each new reading for the usage recorded.
  explicit SharedReading(CIpHelper& helper, UsageSource usage = {})
      : helper_(helper), usage_(std::move(usage)) {}

  Reading At(std::chrono::steady_clock::time_point now);

 private:
  CIpHelper& helper_;
  UsageSource usage_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> takenAt_;
  Reading last_;
};

}  // namespace lintrel
