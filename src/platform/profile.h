// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lintrel {

struct ProfileEntry {
  std::string key;
  std::string value;
};

// Private profile (INI) files, shaped like GetPrivateProfileString and WritePrivateProfileString.
// Every text, the file's name included, is UTF-8. Section and key names match ignoring case.
class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // Copies the value (or the default when the key or the file is missing) into buffer, cut to
  // size - 1 bytes (never inside a character) and followed by a NUL; returns the bytes copied.
  virtual uint32_t GetString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, char* buffer, uint32_t size,
                             const std::string& fileName) = 0;
  // Reads several keys of one section, each as GetString would with an empty default into a
  // buffer of `size`: the bytes it copied. By default it is those calls. A service that reads the
  // whole file at each call reads it once for all of them.
  virtual std::vector<std::string> GetStrings(const std::string& section,
                                              const std::vector<std::string>& keys, uint32_t size,
                                              const std::string& fileName) {
    std::vector<std::string> values;
    for (const std::string& key : keys) {
      std::string value(size, '\0');
      value.resize(GetString(section, key, "", value.data(), size, fileName));
      values.push_back(std::move(value));
    }
    return values;
  }
  // Creates the file, the section or the key as needed; false when nothing could be written.
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value, const std::string& fileName) = 0;
  // Writes several keys of one section, in their order, with the result that many WriteString
  // calls would have; false when any was not written. By default it is those calls. A service
  // that replaces the whole file at each write replaces it once, so that the keys reach the file
  // together or not at all.
  virtual bool WriteStrings(const std::string& section, const std::vector<ProfileEntry>& entries,
                            const std::string& fileName) {
    bool all = true;
    for (const ProfileEntry& entry : entries) {
      all = WriteString(section, entry.key, entry.value, fileName) && all;
    }
    return all;
  }
  // Why the last write that failed was refused, as a line for the user: the file or folder and
  // the reason. Empty where the service has nothing to tell beyond the result: the Windows calls'
  // failures stay unsaid, as they always were.
  virtual std::string LastWriteError() { return {}; }
  // Where the program keeps its settings file, given its own folder.
  virtual std::string SettingsFilePath(const std::string& appPath) = 0;
};

}  // namespace lintrel
