// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/profile.h"
#include "platform/system.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel {
namespace {

// The longest start of `utf8` that has at most `limit` bytes and ends on a whole character.
size_t WholeCharactersWithin(const std::string& utf8, size_t limit) {
  if (utf8.size() <= limit) return utf8.size();
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return end;
}

// The system's own private profile calls: they read and write the file as every other Windows
// program does, and the settings file stays beside the program. The wide calls take a file in a
// folder of any letters; a file they create is written in the ANSI code page, as the narrow calls
// wrote it.
class Win32ProfileFiles final : public ProfileFiles {
 public:
  uint32_t GetString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, char* buffer, uint32_t size,
                     const std::string& fileName) override {
    if (size == 0) return 0;
    // Every UTF-16 unit is at least one byte of UTF-8, so `size` units hold all that can fit.
    std::wstring wide(size, L'\0');
    const DWORD units = GetPrivateProfileStringW(
        win32::Widen(section).c_str(), win32::Widen(key).c_str(),
        win32::Widen(defaultValue).c_str(), wide.data(), size, win32::Widen(fileName).c_str());
    wide.resize(units);
    const std::string value = win32::Narrow(wide);
    const size_t length = WholeCharactersWithin(value, size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<uint32_t>(length);
  }

  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& fileName) override {
    return WritePrivateProfileStringW(win32::Widen(section).c_str(), win32::Widen(key).c_str(),
                                      win32::Widen(value).c_str(),
                                      win32::Widen(fileName).c_str()) != FALSE;
  }

  std::string SettingsFilePath(const std::string& appPath) override {
    return appPath + "Lintrel.ini";
  }
};

}  // namespace

std::unique_ptr<ProfileFiles> MakeSystemProfileFiles() {
  return std::make_unique<Win32ProfileFiles>();
}

}  // namespace lintrel
