// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "stats/interface_choice.h"

namespace lintrel {
namespace {

// Interface indexes with gaps, as where links came and went: the positions count on regardless.
CInterfaces GappedReading() {
  const struct {
    int32_t index;
    const char* name;
    std::string description;
  } rows[] = {
      {1, "lo", std::string("lo\0", 3)},
      {4, "eth0", std::string("eth0\0", 5)},
      {9, "wlan0", std::string("Office Wi-Fi  \0", 15)},  // an alias, padded
      {12, "veth1", std::string("Lab\0", 4)},
      {13, "veth2", std::string("Lab\0", 4)},
      {20, "tun0", std::string("eth0-backup\0", 12)},
      {21, "eth0-backup", std::string("Spare\0", 6)},  // its name is tun0's description
  };
  CInterfaces reading;
  for (const auto& row : rows) {
    auto record = std::make_shared<CInterface>();
    record->InterfaceIndex(row.index);
    record->InterfaceName(row.name + std::string(8, '\0'));
    record->InterfaceDescription(row.description);
    reading.Add(std::move(record));
  }
  return reading;
}

TEST(ChooseInterface, DigitsAreAListPositionAndOtherTextANameElseTheOneDescriptionShown) {
  const CInterfaces reading = GappedReading();
  const struct {
    const char* text;
    int position;  // -1: the text names no entry
    int32_t index;
    const char* name;
  } cases[] = {
      {"0", 0, 0, ""},
      {"1", 1, 1, "lo"},
      {"2", 2, 4, "eth0"},
      {"3", 3, 9, "wlan0"},
      {"07", 7, 21, "eth0-backup"},
      {"8", -1, 0, ""},
      {"99999999999999999999", -1, 0, ""},
      {"eth0", 2, 4, "eth0"},
      {"Office Wi-Fi", 3, 9, "wlan0"},
      {"eth0-backup", 7, 21, "eth0-backup"},  // a name before a description
      {"Spare", 7, 21, "eth0-backup"},
      {"Lab", -1, 0, ""},  // two interfaces show it
      {"ETH0", -1, 0, ""},
      {"eth", -1, 0, ""},
      {"-1", -1, 0, ""},
      {" 2", -1, 0, ""},
      {"", -1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    const auto choice = ChooseInterface(reading, c.text);
    if (c.position < 0) {
      ASSERT_TRUE(std::holds_alternative<std::string>(choice));
      EXPECT_FALSE(std::get<std::string>(choice).empty());
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<InterfaceChoice>(choice)) << std::get<std::string>(choice);
    const auto& chosen = std::get<InterfaceChoice>(choice);
    EXPECT_EQ(chosen.position, c.position);
    EXPECT_EQ(chosen.index, c.index);
    EXPECT_EQ(chosen.name, c.name);
  }
}

TEST(ChooseInterface, TheReasonsSayWhatTheReadingHolds) {
  const CInterfaces reading = GappedReading();
  EXPECT_EQ(std::get<std::string>(ChooseInterface(reading, "8")),
            "no interface at that position (the reading has 7; 0 is All Interfaces)");
  EXPECT_EQ(std::get<std::string>(ChooseInterface(reading, "Lab")),
            "2 interfaces have that description (positions 4, 5): name one by its position");
  EXPECT_EQ(std::get<std::string>(ChooseInterface(CInterfaces(), "1")),
            "no interface at that position (the reading has 0; 0 is All Interfaces)");
}

// A Linux link's name is any bytes; the table holds it with each malformed sequence as U+FFFD.
TEST(ChooseInterface, ANameThatIsNotUtf8IsNamedByItsBytesOrAsTheTableShowsIt) {
  CInterfaces reading;
  const struct {
    int32_t index;
    const char* name;
    const char* description;
  } rows[] = {
      {1, "lo", "lo"},
      {5, "\xEF\xBF\xBD" "a", "Uplink"},          // "\xFF" "a": an alias describes it
      {6, "x\xEF\xBF\xBD" "1", "x\xFE" "1"},      // "x\xFE1", described by its own bytes
      {7, "x\xEF\xBF\xBD" "1", "x\xFD" "1"},      // "x\xFD1"
  };
  for (const auto& row : rows) {
    auto record = std::make_shared<CInterface>();
    record->InterfaceIndex(row.index);
    record->InterfaceName(row.name);
    record->InterfaceDescription(row.description);
    reading.Add(std::move(record));
  }
  for (const char* text : {"\xFF" "a", "\xEF\xBF\xBD" "a", "\xFE" "a"}) {
    const auto choice = ChooseInterface(reading, text);
    ASSERT_TRUE(std::holds_alternative<InterfaceChoice>(choice)) << std::get<std::string>(choice);
    EXPECT_EQ(std::get<InterfaceChoice>(choice).index, 5);
  }
  // Two names the table can no longer tell apart: the position tells.
  EXPECT_EQ(std::get<std::string>(ChooseInterface(reading, "x\xFE" "1")),
            "2 interfaces have that name (positions 3, 4): name one by its position");
}

TEST(PositionOfIndex, FindsTheInterfaceWhereverItStandsNow) {
  CInterfaces reading = GappedReading();
  EXPECT_EQ(PositionOfIndex(reading, 9), 3);
  reading.Remove(2);
  EXPECT_EQ(PositionOfIndex(reading, 9), 2);
  EXPECT_EQ(PositionOfIndex(reading, 4), 0);
  EXPECT_EQ(PositionOfIndex(reading, 0), 0);
}

}  // namespace
}  // namespace lintrel
