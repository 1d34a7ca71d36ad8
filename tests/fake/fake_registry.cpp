// SPDX-License-Identifier: MIT
#include "fake/fake_registry.h"

namespace lintrel::fake {

namespace {
constexpr long kInvalidHandle = 6;
}

long FakeRegistry::OpenKey(Key root, const std::string& subKey, uint32_t options, uint32_t access,
                           Key* result) {
  opened.push_back({root, subKey, options, access});
  if (openResult != 0) return openResult;
  *result = nextKey_++;
  openKeys[*result] = subKey;
  return 0;
}

long FakeRegistry::SetValue(Key key, const std::string& valueName, uint32_t /*reserved*/,
                            uint32_t type, const uint8_t* data, uint32_t size) {
  const auto open = openKeys.find(key);
  if (open == openKeys.end()) return kInvalidHandle;
  if (setResult != 0) return setResult;
  written.push_back({open->second, valueName, type, std::vector<uint8_t>(data, data + size)});
  return 0;
}

long FakeRegistry::CloseKey(Key key) { return openKeys.erase(key) == 1 ? 0 : kInvalidHandle; }

}  // namespace lintrel::fake
