// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/profile.h"

namespace lintrel {

// Profile (INI) files with the rules the Windows profile calls follow (ProfileText), so that a
// settings file reads the same on both systems, kept on the disk by FileReplacement.
class LinuxProfileFiles final : public ProfileFiles {
 public:
  uint32_t GetString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, char* buffer, uint32_t size,
                     const std::string& fileName) override;
  // The file read and its lines found once for all the keys.
  std::vector<std::string> GetStrings(const std::string& section,
                                      const std::vector<std::string>& keys, uint32_t size,
                                      const std::string& fileName) override;
  // Makes the file's folder (with its parents) when it is missing, then replaces the file as a
  // whole (see FileReplacement for where it may).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& fileName) override;
  // All the keys in one replacement of the file.
  bool WriteStrings(const std::string& section, const std::vector<ProfileEntry>& entries,
                    const std::string& fileName) override;
  // "<the file or folder>: <why>" ("Permission denied", "a folder of another user", ...).
  std::string LastWriteError() override;
  // $XDG_CONFIG_HOME/Lintrel/Lintrel.ini, by default under ~/.config.
  std::string SettingsFilePath(const std::string& appPath) override;

 private:
  std::string lastWriteError_;
};

}  // namespace lintrel
