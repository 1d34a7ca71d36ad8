#include <gtest/gtest.h>
#include <windows.h>

#include <string>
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
