// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace lintrel::fake {

// An in-memory registry: it remembers every key opened and every value written, and can be told
// to refuse the open or the write the way a user without write access would see them refused.
class FakeRegistry : public Registry {
 public:
  static constexpr long kAccessDenied = 5;

  long OpenKey(Key root, const std::string& subKey, uint32_t options, uint32_t access,
               Key* result) override;
  long SetValue(Key key, const std::string& valueName, uint32_t reserved, uint32_t type,
                const uint8_t* data, uint32_t size) override;
  long CloseKey(Key key) override;
  std::string LastWriteError() override { return writeError; }

  struct Opened {
    Key root;
    std::string subKey;
    uint32_t options, access;
  };
  struct Written {
    std::string subKey, valueName;
    uint32_t type;
    std::vector<uint8_t> data;
  };

  long openResult = 0;
  long setResult = 0;
  // What LastWriteError tells; empty, as the Windows service.
  std::string writeError;
  std::vector<Opened> opened;
  std::vector<Written> written;
  // The keys opened and not yet closed, by handle.
  std::map<Key, std::string> openKeys;

 private:
  Key nextKey_ = 0x100;
};

}  // namespace lintrel::fake
