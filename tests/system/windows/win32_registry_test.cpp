// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "platform/system.h"

namespace lintrel {
namespace {

constexpr const char* kTestKey = "Software\\LintrelSystemTest";

// A key of the test's own under HKEY_LOCAL_MACHINE, made before and deleted after each test.
class Win32RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kTestKey) + "\\Missing").c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestKey);
  }

  struct Stored {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = 0;
    std::vector<uint8_t> data;
  };
  static Stored Read(const char* keyName, const char* valueName) {
    Stored stored;
    HKEY key = nullptr;
    stored.status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE, &key);
    if (stored.status != ERROR_SUCCESS) return stored;
    DWORD size = 0;
    stored.status = RegQueryValueExA(key, valueName, nullptr, &stored.type, nullptr, &size);
    stored.data.resize(size);
    if (stored.status == ERROR_SUCCESS && size > 0) {
      stored.status =
          RegQueryValueExA(key, valueName, nullptr, &stored.type, stored.data.data(), &size);
    }
    RegCloseKey(key);
    return stored;
  }

  std::unique_ptr<Registry> registry = MakeSystemRegistry();
};

TEST_F(Win32RegistryTest, WritesTextAndNumbersThatReadBackAsTheyWereMeant) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    uint32_t type;
    RegistryData value;
    std::vector<uint8_t> data;
  } cases[] = {
      {"Command", Registry::kString, "\"C:\\Program Files\\Lintrel\\Lintrel.exe\""s,
       [] {
         const std::string text = "\"C:\\Program Files\\Lintrel\\Lintrel.exe\""s + '\0';
         return std::vector<uint8_t>(text.begin(), text.end());
       }()},
      {"Empty", Registry::kString, ""s, {0}},
      {"Count", Registry::kDword, int32_t{0x01020304}, {4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(WriteMachineValue(*registry, kTestKey, c.name, c.value, c.type));

    const Stored stored = Read(kTestKey, c.name);
    EXPECT_EQ(stored.status, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, c.type);
    EXPECT_EQ(stored.data, c.data);
  }
}

// What a value holds as the wide call reads it: its type and its UTF-16 text, NULs included.
std::pair<DWORD, std::wstring> ReadWide(const wchar_t* keyName, const wchar_t* valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return {};
  }
  DWORD type = 0, size = 0;
  std::wstring text;
  if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    text.resize(size / sizeof(wchar_t));
    RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    text.resize(size / sizeof(wchar_t));
  }
  RegCloseKey(key);
  return {type, text};
}

constexpr const wchar_t* kWideTestKey = L"Software\\LintrelSystemTest";

TEST_F(Win32RegistryTest, TextIsStoredWithEveryLetterOfItsPath) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string utf8;
    std::wstring stored;
  } cases[] = {
      {"Snow", "\"C:\\Lintrel \u2603 \u96EA\\Lintrel.exe\"",
       L"\"C:\\Lintrel \u2603 \u96EA\\Lintrel.exe\""s + L'\0'},
      {"Accents", "D:\\Gr\u00FC\u00DFe\\Lintrel.exe", L"D:\\Gr\u00FC\u00DFe\\Lintrel.exe"s + L'\0'},
      {"Beyond the basic plane", "E:\\\U0001F600\\Lintrel.exe",
       L"E:\\\U0001F600\\Lintrel.exe"s + L'\0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(WriteMachineValue(*registry, kTestKey, c.name, c.utf8, Registry::kString));

    const std::wstring name(c.name, c.name + std::strlen(c.name));
    const auto [type, text] = ReadWide(kWideTestKey, name.c_str());
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(text, c.stored);
  }
}

// Where the narrow call could spell the text, the value is the one it stored, read either way.
TEST_F(Win32RegistryTest, TextOfTheAnsiCodePageIsStoredAsTheNarrowCallStoresIt) {
  const std::string command = "\"C:\\Program Files\\Lintrel\\Lintrel.exe\"";
  EXPECT_TRUE(WriteMachineValue(*registry, kTestKey, "Ours", command, Registry::kString));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Narrow", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>(command.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);

  EXPECT_EQ(ReadWide(kWideTestKey, L"Ours"), ReadWide(kWideTestKey, L"Narrow"));
  const Stored ours = Read(kTestKey, "Ours");
  const Stored narrow = Read(kTestKey, "Narrow");
  EXPECT_EQ(ours.status, ERROR_SUCCESS);
  EXPECT_EQ(ours.type, narrow.type);
  EXPECT_EQ(ours.data, narrow.data);
}

// The service converts the caller's whole size, so a list of texts keeps its inner NULs and a
// number's bytes go through untouched.
TEST_F(Win32RegistryTest, EveryTextTypeIsConvertedAndOtherTypesAreNot) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    uint32_t type;
    std::string bytes;
    std::wstring stored;
  } cases[] = {
      {"List", REG_MULTI_SZ, "a\0\u96EA\0\0"s, L"a\0\u96EA\0\0"s},
      {"Expanding", REG_EXPAND_SZ, "%TEMP%\\\u2603"s + '\0', L"%TEMP%\\\u2603"s + L'\0'},
      {"Binary", REG_BINARY, "\xE2\x98"s, std::wstring(1, static_cast<wchar_t>(0x98E2))},
  };
  Registry::Key key = 0;
  ASSERT_EQ(registry->OpenKey(Registry::kLocalMachine, kTestKey, 0, Registry::kSetValue, &key), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        registry->SetValue(key, c.name, 0, c.type, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                           static_cast<uint32_t>(c.bytes.size())),
        0);
    const std::wstring name(c.name, c.name + std::strlen(c.name));
    const auto [type, text] = ReadWide(kWideTestKey, name.c_str());
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(text, c.stored);
  }
  registry->CloseKey(key);
}

TEST_F(Win32RegistryTest, AKeyNamedWithLettersOutsideTheAnsiCodePageOpens) {
  const std::wstring snowKey = std::wstring(kWideTestKey) + L"\\Schnee \u96EA";
  HKEY made = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, snowKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &made, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(made);

  const bool written = WriteMachineValue(*registry, std::string(kTestKey) + "\\Schnee \u96EA",
                                         "Value", std::string("x"), Registry::kString);
  const auto [type, text] = ReadWide(snowKey.c_str(), L"Value");
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, snowKey.c_str());

  EXPECT_TRUE(written);
  EXPECT_EQ(text, std::wstring(L"x", 2));
}

TEST_F(Win32RegistryTest, UninstallingReplacesTheCommandWithEmptyText) {
  EXPECT_TRUE(WriteMachineValue(*registry, kTestKey, kRunValueName,
                                std::string("C:\\Tools\\Lintrel.exe"), Registry::kString));
  EXPECT_TRUE(
      WriteMachineValue(*registry, kTestKey, kRunValueName, std::string(), Registry::kString));

  const Stored stored = Read(kTestKey, kRunValueName);
  EXPECT_EQ(stored.status, ERROR_SUCCESS);
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored.data, std::vector<uint8_t>{0});
}

TEST_F(Win32RegistryTest, AKeyThatDoesNotExistIsNotMade) {
  const std::string missing = std::string(kTestKey) + "\\Missing";

  EXPECT_FALSE(WriteMachineValue(*registry, missing, "Value", std::string("x"), Registry::kString));

  EXPECT_EQ(Read(missing.c_str(), "Value").status, ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace lintrel
