// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace lintrel {

// Profile files held in memory: file name → section → key → value, names matched ignoring
// case as the real files match them.
class FakeProfileFiles : public ProfileFiles {
 public:
  uint32_t GetString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, char* buffer, uint32_t size,
                     const std::string& fileName) override;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& fileName) override;
  // Every key as WriteString writes it, and the batch kept in `batches`.
  bool WriteStrings(const std::string& section, const std::vector<ProfileEntry>& entries,
                    const std::string& fileName) override;
  std::string SettingsFilePath(const std::string& appPath) override;
  std::string LastWriteError() override { return failWrites ? writeError : std::string(); }

  void SetValue(const std::string& fileName, const std::string& section, const std::string& key,
                const std::string& value);
  std::optional<std::string> Value(const std::string& fileName, const std::string& section,
                                   const std::string& key) const;
  bool FileExists(const std::string& fileName) const { return files_.count(fileName) != 0; }

  // While set, every write fails and changes nothing, as on a folder the user may not write to;
  // LastWriteError then tells writeError (empty: nothing, as the Windows service tells).
  bool failWrites = false;
  std::string writeError;
  // The entries of every batch written, in the order of the calls.
  std::vector<std::vector<ProfileEntry>> batches;

 private:
  using Section = std::map<std::string, std::string>;  // by lower-case key
  using File = std::map<std::string, Section>;         // by lower-case section
  std::map<std::string, File> files_;
};

}  // namespace lintrel
