// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/profile.h"

namespace lintrel {

// Profile (INI) files with the rules the Windows profile calls follow, so that a settings file
// reads the same on both systems: names match ignoring case, blanks around keys and values do
// not count, one pair of enclosing quotes is dropped, lines may end in LF, CR LF or CR. A write
// changes the one line it must (or adds it) and leaves every other byte as it was.
class LinuxProfileFiles final : public ProfileFiles {
 public:
  uint32_t GetString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, char* buffer, uint32_t size,
                     const std::string& fileName) override;
  // Makes the file's folder (with its parents) when it is missing, then replaces the file as a
  // whole: a crash or a full disk leaves the old file, never half a new one. Nothing is written
  // where the user may not write: a file of another user, one whose mode forbids writing, a
  // folder of another user, or anything that is not a regular file.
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
