// SPDX-License-Identifier: MIT
// What the usage store's system tests share: a folder of their own, a write of some bytes.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/system.h"

namespace lintrel::usage_test {

namespace fs = std::filesystem;

inline const UsageInterface kEth{"eth0", "02-00-00-00-00-01"};

// A path as the store takes it: UTF-8.
inline std::string Text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline int64_t HourNow() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count();
}

inline bool AddTo(UsageStore& store, int64_t hour, int32_t day, uint64_t received, uint64_t sent) {
  return store.Write("boot-1", [&](UsageTransaction& transaction) {
    transaction.Add({kEth, hour, day, received, sent});
  });
}

class UsageStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("lintrel-usage-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

}  // namespace lintrel::usage_test
