// SPDX-License-Identifier: MIT
#include <windows.h>

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/system.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel {

namespace {

HKEY ToHkey(Registry::Key key) { return reinterpret_cast<HKEY>(key); }

// The types whose data is text: the core hands them over as UTF-8, the registry keeps UTF-16.
bool IsText(uint32_t type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

class Win32Registry : public Registry {
 public:
  long OpenKey(Key root, const std::string& subKey, uint32_t options, uint32_t access,
               Key* result) override {
    HKEY opened = nullptr;
    const LONG status =
        RegOpenKeyExW(ToHkey(root), win32::Widen(subKey).c_str(), options, access, &opened);
    if (status == ERROR_SUCCESS) *result = reinterpret_cast<Key>(opened);
    return status;
  }

  // Text goes through the wide call, so that a path of any letters is stored as it is rather
  // than as the ANSI code page can spell it. The whole size is converted, its NULs included:
  // the stored value ends where the caller's bytes end, as with the narrow call.
  long SetValue(Key key, const std::string& valueName, uint32_t reserved, uint32_t type,
                const uint8_t* data, uint32_t size) override {
    const std::wstring name = win32::Widen(valueName);
    if (!IsText(type) || data == nullptr) {
      return RegSetValueExW(ToHkey(key), name.c_str(), reserved, type, data, size);
    }
    const std::wstring text = win32::Widen(std::string(reinterpret_cast<const char*>(data), size));
    return RegSetValueExW(ToHkey(key), name.c_str(), reserved, type,
                          reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size() * sizeof(wchar_t)));
  }

  long CloseKey(Key key) override { return RegCloseKey(ToHkey(key)); }
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() { return std::make_unique<Win32Registry>(); }

}  // namespace lintrel
