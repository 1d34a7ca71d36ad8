#pragma once
#include <cstdint>
#include <string>

namespace lintrel {

// Private profile (INI) files, shaped like GetPrivateProfileStringA and WritePrivateProfileStringA.
// Section and key names match ignoring case.
class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // Copies the value (or the default when the key or the file is missing) into buffer, cut to
  // size - 1 characters and followed by a NUL; returns the number of characters copied.
  virtual uint32_t GetString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, char* buffer, uint32_t size,
                             const std::string& fileName) = 0;
  // Creates the file, the section or the key as needed; false when nothing could be written.
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value, const std::string& fileName) = 0;
  // Where the program keeps its settings file, given its own folder.
  virtual std::string SettingsFilePath(const std::string& appPath) = 0;
};

}  // namespace lintrel
