// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "stats/CIpHelper.h"

namespace lintrel {

// One reading of the interface table, as the scrapers of a second share it.
struct Reading {
  std::shared_ptr<const CInterfaces> interfaces;  // empty when the reading failed
  uint32_t error = InterfaceTableService::kNoError;  // CIpHelper::LastError of a failed one
};

// Hands out the reading taken less than a second ago, else takes a new one: however many
// scrapers come in a second, the table is read once. Safe to call from several threads: while
// one reads, the others wait for its reading.
class SharedReading {
 public:
  explicit SharedReading(CIpHelper& helper) : helper_(helper) {}

  Reading At(std::chrono::steady_clock::time_point now);

 private:
  CIpHelper& helper_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> takenAt_;
  Reading last_;
};

}  // namespace lintrel
