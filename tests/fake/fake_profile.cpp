// SPDX-License-Identifier: MIT
#include "fake/fake_profile.h"

#include <algorithm>
#include <cstring>

#include "text/ascii_text.h"

namespace lintrel {
uint32_t FakeProfileFiles::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, char* buffer, uint32_t size,
                                     const std::string& fileName) {
  if (size == 0) return 0;
  const std::string value = Value(fileName, section, key).value_or(defaultValue);
  const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(value.size()), size - 1);
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return length;
}

bool FakeProfileFiles::WriteString(const std::string& section, const std::string& key,
                                   const std::string& value, const std::string& fileName) {
  if (failWrites) return false;
  SetValue(fileName, section, key, value);
  return true;
}

bool FakeProfileFiles::WriteStrings(const std::string& section,
                                    const std::vector<ProfileEntry>& entries,
                                    const std::string& fileName) {
  if (failWrites) return false;
  batches.push_back(entries);
  for (const ProfileEntry& entry : entries) SetValue(fileName, section, entry.key, entry.value);
  return true;
}

std::string FakeProfileFiles::SettingsFilePath(const std::string& appPath) {
  return appPath + "Lintrel.ini";
}

void FakeProfileFiles::SetValue(const std::string& fileName, const std::string& section,
                                const std::string& key, const std::string& value) {
  files_[fileName][AsciiLower(section)][AsciiLower(key)] = value;
}

std::optional<std::string> FakeProfileFiles::Value(const std::string& fileName,
                                                   const std::string& section,
                                                   const std::string& key) const {
  const auto file = files_.find(fileName);
  if (file == files_.end()) return std::nullopt;
  const auto found = file->second.find(AsciiLower(section));
  if (found == file->second.end()) return std::nullopt;
  const auto entry = found->second.find(AsciiLower(key));
  if (entry == found->second.end()) return std::nullopt;
  return entry->second;
}

}  // namespace lintrel
