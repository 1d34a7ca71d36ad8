// SPDX-License-Identifier: MIT
// The Windows build has no SQLite in it yet: usage is not recorded, and says so.
#include <memory>

#include "platform/system.h"

namespace lintrel {
namespace {

class AbsentUsageStore final : public UsageStore {
 public:
  explicit AbsentUsageStore(std::string path) : path_(std::move(path)) {}
  bool Write(const std::string&, const std::function<void(UsageTransaction&)>&) override {
    return false;
  }
  std::optional<std::vector<UsageTotal>> Hours(int64_t) override { return std::nullopt; }
  std::optional<std::vector<UsageTotal>> Days(int32_t) override { return std::nullopt; }
  std::string LastError() override { return path_ + ": usage is not recorded in this build"; }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<UsageStore> MakeSystemUsageStore(const std::string& path) {
  return std::make_unique<AbsentUsageStore>(path);
}

}  // namespace lintrel
