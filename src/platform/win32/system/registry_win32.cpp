#include <windows.h>

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/system.h"

namespace lintrel {

namespace {

HKEY ToHkey(Registry::Key key) { return reinterpret_cast<HKEY>(key); }

class Win32Registry : public Registry {
 public:
  long OpenKey(Key root, const std::string& subKey, uint32_t options, uint32_t access,
               Key* result) override {
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(ToHkey(root), subKey.c_str(), options, access, &opened);
    if (status == ERROR_SUCCESS) *result = reinterpret_cast<Key>(opened);
    return status;
  }

  long SetValue(Key key, const std::string& valueName, uint32_t reserved, uint32_t type,
                const uint8_t* data, uint32_t size) override {
    return RegSetValueExA(ToHkey(key), valueName.c_str(), reserved, type, data, size);
  }

  long CloseKey(Key key) override { return RegCloseKey(ToHkey(key)); }
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() { return std::make_unique<Win32Registry>(); }

}  // namespace lintrel
