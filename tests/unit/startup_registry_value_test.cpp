// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "fake/fake_registry.h"

namespace lintrel {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class RegistryValueTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        registry.OpenKey(Registry::kLocalMachine, "Software\\Test", 0, Registry::kSetValue, &key),
        0);
  }

  fake::FakeRegistry registry;
  Registry::Key key = 0;
};

TEST_F(RegistryValueTest, WritesTextWithOneNulAndNumbersAsFourLittleEndianBytes) {
  using namespace std::string_literals;
  const struct {
    uint32_t type;
    RegistryData value;
    Bytes data;
  } cases[] = {
      {Registry::kString, "C:\\Tools\\Lintrel.exe"s, BytesOf("C:\\Tools\\Lintrel.exe\0"s)},
      {Registry::kString, ""s, Bytes{0}},
      {Registry::kString, "caf\xe9"s, Bytes{'c', 'a', 'f', 0xe9, 0}},
      {Registry::kString, int32_t{-42}, BytesOf("-42\0"s)},
      {Registry::kDword, int32_t{0x12345678}, Bytes{0x78, 0x56, 0x34, 0x12}},
      {Registry::kDword, int32_t{-1}, Bytes{0xff, 0xff, 0xff, 0xff}},
      {Registry::kDword, "300"s, Bytes{0x2c, 0x01, 0, 0}},
  };
  for (const auto& c : cases) {
    registry.written.clear();

    EXPECT_EQ(SetRegistryValue(registry, key, "Name", c.type, c.value), 0);

    ASSERT_EQ(registry.written.size(), 1u);
    EXPECT_EQ(registry.written[0].valueName, "Name");
    EXPECT_EQ(registry.written[0].type, c.type);
    EXPECT_EQ(registry.written[0].data, c.data);
  }
}

TEST_F(RegistryValueTest, OtherTypesAndTextThatIsNoNumberWriteNothing) {
  using namespace std::string_literals;
  const struct {
    uint32_t type;
    RegistryData value;
    long result;
  } cases[] = {
      {0, "text"s, 0},                 // REG_NONE
      {2, "%PATH%"s, 0},               // REG_EXPAND_SZ
      {3, int32_t{7}, 0},              // REG_BINARY
      {11, int32_t{7}, 0},             // REG_QWORD
      {Registry::kDword, "abc"s, 87},  // a failure, not a silent 0
      {Registry::kDword, ""s, 87},
      {Registry::kDword, "12 "s, 87},
      {Registry::kDword, "4294967296"s, 87},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(SetRegistryValue(registry, key, "Name", c.type, c.value), c.result);
    EXPECT_TRUE(registry.written.empty());
  }
}

TEST_F(RegistryValueTest, HandsOnTheRegistrysFailure) {
  registry.setResult = 5;
  EXPECT_EQ(SetRegistryValue(registry, key, "Name", Registry::kString, std::string("x")), 5);
}

TEST(WriteMachineValue, OpensTheKeyUnderTheMachineRootToSetValuesAndClosesIt) {
  fake::FakeRegistry registry;

  EXPECT_TRUE(WriteMachineValue(registry, "Software\\Test", "Count", int32_t{3}, Registry::kDword));

  ASSERT_EQ(registry.opened.size(), 1u);
  EXPECT_EQ(registry.opened[0].root, Registry::kLocalMachine);
  EXPECT_EQ(registry.opened[0].subKey, "Software\\Test");
  EXPECT_EQ(registry.opened[0].options, 0u);
  EXPECT_EQ(registry.opened[0].access, Registry::kSetValue);
  ASSERT_EQ(registry.written.size(), 1u);
  EXPECT_EQ(registry.written[0].subKey, "Software\\Test");
  EXPECT_TRUE(registry.openKeys.empty());
}

TEST(WriteMachineValue, ReportsARefusedOpenOrWriteAsNotWritten) {
  fake::FakeRegistry refusedOpen;
  refusedOpen.openResult = 5;
  EXPECT_FALSE(
      WriteMachineValue(refusedOpen, kRunKey, kRunValueName, std::string("x"), Registry::kString));
  EXPECT_TRUE(refusedOpen.written.empty());

  fake::FakeRegistry refusedWrite;
  refusedWrite.setResult = 5;
  EXPECT_FALSE(
      WriteMachineValue(refusedWrite, kRunKey, kRunValueName, std::string("x"), Registry::kString));
  EXPECT_TRUE(refusedWrite.openKeys.empty()) << "the key stays open after a failed write";
}

}  // namespace
}  // namespace lintrel
