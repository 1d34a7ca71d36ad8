// SPDX-License-Identifier: MIT
#include "platform/linux/linux_profile.h"
#include "platform/linux/xdg_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/file_replacement.h"
#include "platform/linux/profile_text.h"
#include "platform/system.h"
#include "text/ascii_text.h"

namespace lintrel {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The file's text with its lines found; none where there is no file to read (a read then gives
// the defaults).
std::optional<ProfileText> ReadProfile(const std::string& fileName) {
  std::string text;
  std::string why;
  if (ReadWholeFile(fileName, text, why) != ReadResult::kRead) return std::nullopt;
  return ProfileText(std::move(text));
}

// The value, or like the Windows call, the default without its trailing blanks, cut to the
// buffer's size less one and followed by a NUL.
uint32_t CopyValue(const std::optional<ProfileText>& profile, const std::string& section,
                   const std::string& key, std::string_view defaultValue, char* buffer,
                   uint32_t size) {
  if (size == 0) return 0;
  std::optional<std::string_view> value;
  if (profile) value = profile->Value(section, key);
  const std::string_view chosen = value ? *value : WithoutTrailingBlanks(defaultValue);
  const uint32_t length = static_cast<uint32_t>(std::min<size_t>(chosen.size(), size - 1));
  std::memcpy(buffer, chosen.data(), length);
  buffer[length] = '\0';
  return length;
}

}  // namespace

uint32_t LinuxProfileFiles::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, char* buffer, uint32_t size,
                                      const std::string& fileName) {
  if (size == 0) return 0;
  return CopyValue(ReadProfile(fileName), section, key, defaultValue, buffer, size);
}

std::vector<std::string> LinuxProfileFiles::GetStrings(const std::string& section,
                                                       const std::vector<std::string>& keys,
                                                       uint32_t size,
                                                       const std::string& fileName) {
  const std::optional<ProfileText> profile = ReadProfile(fileName);
  std::vector<std::string> values;
  for (const std::string& key : keys) {
    std::string value(size, '\0');
    value.resize(CopyValue(profile, section, key, "", value.data(), size));
    values.push_back(std::move(value));
  }
  return values;
}

bool LinuxProfileFiles::WriteString(const std::string& section, const std::string& key,
                                    const std::string& value, const std::string& fileName) {
  return WriteStrings(section, {{key, value}}, fileName);
}

bool LinuxProfileFiles::WriteStrings(const std::string& section,
                                     const std::vector<ProfileEntry>& entries,
                                     const std::string& fileName) {
  FileReplacement file;
  std::string text;
  // A file that exists but cannot be read is left alone rather than overwritten with one key.
  if (!file.Open(fileName, text, lastWriteError_)) return false;
  ProfileText profile(std::move(text));
  for (const ProfileEntry& entry : entries) profile.Set(section, entry.key, entry.value);
  return file.Replace(profile.Text(), lastWriteError_);
}

std::string LinuxProfileFiles::LastWriteError() { return lastWriteError_; }

std::string LinuxProfileFiles::SettingsFilePath(const std::string& appPath) {
  const std::string folder = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (folder.empty()) return appPath + "Lintrel.ini";
  return folder + "/Lintrel/Lintrel.ini";
}

std::unique_ptr<ProfileFiles> MakeSystemProfileFiles() {
  return std::make_unique<LinuxProfileFiles>();
}

}  // namespace lintrel
