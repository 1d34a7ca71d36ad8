// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace lintrel {

// The one value the program writes: its autorun command, under HKEY_LOCAL_MACHINE. The Windows
// service stores it there; the Linux service knows this key and value alone.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = "QuenLintrel";

// The few registry calls the autorun switches need, shaped like RegOpenKeyEx, RegSetValueEx and
// RegCloseKey. Names and text values are UTF-8 (the Windows service stores them through the wide
// calls). Results are Win32 error codes: 0 on success.
class Registry {
 public:
  using Key = uintptr_t;
  static constexpr Key kLocalMachine = 0x80000002u;
  static constexpr uint32_t kSetValue = 2;  // KEY_SET_VALUE
  static constexpr uint32_t kString = 1;    // REG_SZ
  static constexpr uint32_t kDword = 4;     // REG_DWORD

  virtual ~Registry() = default;
  // Opens an existing key that the user may write; creates nothing. (The Linux service's one
  // key, the Run key, is always there: where its value can go is settled when it is set.)
  virtual long OpenKey(Key root, const std::string& subKey, uint32_t options, uint32_t access,
                       Key* result) = 0;
  // Stores data of size bytes as the named value of an open key, with its type (kString: UTF-8
  // text ending in one NUL; kDword: four bytes, least significant first).
  virtual long SetValue(Key key, const std::string& valueName, uint32_t reserved, uint32_t type,
                        const uint8_t* data, uint32_t size) = 0;
  // Ends an open key, which the service may then forget.
  virtual long CloseKey(Key key) = 0;
  // Why the last open or write that failed was refused, as a line for the user: where the value
  // would have gone and the reason. Empty where the result code says all the service knows.
  virtual std::string LastWriteError() { return {}; }
};

}  // namespace lintrel
