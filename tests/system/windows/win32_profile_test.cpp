// SPDX-License-Identifier: MIT
// The Windows profile service in a folder whose name the ANSI code page cannot spell.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What saving the settings writes, key by key.
const struct {
  const char* key;
  const char* value;
} kSavedSettings[] = {
    {"BWTop", "2400"}, {"BWLeft", "4500"}, {"ConnectionIndex", "1"}, {"Transparent", "True"}};

// Two fresh folders of the test's own: "ascii" and one named "Lintrel ☃ 雪", as a user may name
// the folder the program lies in.
class Win32ProfileFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("lintrel-wide-profile-" + std::to_string(random()));
    fs::create_directories(ascii_);
    fs::create_directories(snow_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  const fs::path ascii_ = folder_ / "ascii";
  const fs::path snow_ = folder_ / L"Lintrel \u2603 \u96EA";
  std::unique_ptr<ProfileFiles> profiles_ = MakeSystemProfileFiles();
};

TEST_F(Win32ProfileFilesTest, TheSettingsFileIsWrittenByteForByteAsTheNarrowCallsWriteIt) {
  const std::optional<std::string> befores[] = {
      std::nullopt,
      "; Lintrel\r\n[General]\r\nBWTop=1\r\n\r\n[Other]\r\nx=1\r\n",
      "[General]\nBWLeft=7\n",
  };
  for (const auto& before : befores) {
    SCOPED_TRACE(before ? *before : "(no file)");
    const fs::path narrowFile = ascii_ / "Lintrel.ini";
    const std::string file = profiles_->SettingsFilePath(Utf8(snow_) + "\\");
    fs::remove(narrowFile);
    fs::remove(FromUtf8(file));
    if (before) {
      WriteFile(narrowFile, *before);
      WriteFile(FromUtf8(file), *before);
    }

    for (const auto& setting : kSavedSettings) {
      EXPECT_TRUE(profiles_->WriteString("General", setting.key, setting.value, file));
      WritePrivateProfileStringA("General", setting.key, setting.value,
                                 narrowFile.string().c_str());
    }

    ASSERT_TRUE(fs::exists(FromUtf8(file))) << "no file in the folder " << Utf8(snow_);
    EXPECT_EQ(ReadFile(FromUtf8(file)), ReadFile(narrowFile));
    for (const auto& setting : kSavedSettings) {
      char buffer[145];
      const uint32_t length =
          profiles_->GetString("General", setting.key, "", buffer, sizeof buffer, file);
      EXPECT_EQ(std::string(buffer, length), setting.value);
    }
  }
}

// A value the narrow calls could not give: the file in UTF-16, as the system reads it, and the
// value read as UTF-8, cut to the buffer on a whole character.
TEST_F(Win32ProfileFilesTest, ValuesOfAnyLettersReadAsUtf8CutOnAWholeCharacter) {
  const std::wstring text =
      L"\uFEFF[General]\r\nName=a\u2603\u96EA\r\nSnow=\u2603\u2603\u2603\r\n"
      L"Face=\U0001F600\r\n[Schnee \u96EA]\r\nBWTop=5\r\n";
  const fs::path file = snow_ / "Lintrel.ini";
  WriteFile(file,
            std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
  const struct {
    const char* section;
    const char* key;
    std::string defaultValue;
    uint32_t size;
    std::string expected;
  } cases[] = {
      {"General", "Name", "", 145, "a\u2603\u96EA"},
      {"General", "Snow", "", 10, "\u2603\u2603\u2603"},
      {"General", "Snow", "", 9, "\u2603\u2603"},
      {"General", "Snow", "", 7, "\u2603\u2603"},
      {"General", "Snow", "", 3, ""},
      {"General", "Face", "", 5, "\U0001F600"},
      {"General", "Face", "", 4, ""},
      {"General", "Face", "", 2, ""},
      {"General", "Missing", "\u96EA", 145, "\u96EA"},
      {"Schnee \u96EA", "BWTop", "", 145, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " into " + std::to_string(c.size));
    std::string buffer(c.size + 8, '#');
    const uint32_t length =
        profiles_->GetString(c.section, c.key, c.defaultValue, buffer.data(), c.size, Utf8(file));
    EXPECT_EQ(length, c.expected.size());
    EXPECT_EQ(buffer.substr(0, buffer.find('\0')), c.expected);
    EXPECT_EQ(buffer.find('\0'), c.expected.size()) << "the value ends in a NUL";
  }
}

}  // namespace
}  // namespace lintrel
