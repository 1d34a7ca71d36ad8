#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "fake/fake_profile.h"
#include "fake/fake_ui.h"

namespace lintrel {
namespace {

const char* const kFile = "C:\\Programs\\Lintrel\\Lintrel.ini";

class SettingsTestLocale : public Locale {
 public:
  explicit SettingsTestLocale(std::string decimal = ".") : decimal_(std::move(decimal)) {}
  std::string ThousandsSeparator() override { return decimal_ == "," ? "." : ","; }
  std::string DecimalSeparator() override { return decimal_; }
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }

 private:
  std::string decimal_;
};

class SettingsTest : public ::testing::Test {
 protected:
  void Store(const std::string& key, const std::string& value) {
    profiles.SetValue(kFile, "General", key, value);
  }
  std::optional<std::string> Stored(const std::string& key) const {
    return profiles.Value(kFile, "General", key);
  }

  // The two controls the settings touch, on a window of the monitor's designed outer size.
  static FormSpec MonitorSpec() {
    FormSpec layout;
    ControlSpec list, check;
    list.name = "cmbInterfaces";
    list.kind = ControlKind::DropDownList;
    check.name = "chkTransparent";
    check.kind = ControlKind::CheckBox;
    layout.controls = {list, check};
    return layout;
  }
  std::unique_ptr<fake::FakeForm> MakeMonitor() {
    auto form = std::unique_ptr<fake::FakeForm>(
        static_cast<fake::FakeForm*>(ui.CreateForm(MonitorSpec(), events).release()));
    form->SetOuterSize(5100, 1830);
    for (const char* entry : {"All Interfaces", "Loopback", "Ethernet", "Wireless"})
      form->ListAdd("cmbInterfaces", entry);
    return form;
  }

  FakeProfileFiles profiles;
  SettingsTestLocale locale;
  fake::FakeUi ui;  // 1024 × 768 pixels at 15 twips a pixel
  FormEvents events;
  std::unique_ptr<fake::FakeForm> monitorWindow = MakeMonitor();
  fake::FakeForm& monitor = *monitorWindow;
  Settings settings{profiles, locale, kFile};
};

TEST_F(SettingsTest, NoFileGivesTheTopLeftCornerTheFirstEntryAndNoTranslucency) {
  monitor.SetCheckValue("chkTransparent", 1);
  settings.LoadSettings(ui, monitor);
  EXPECT_EQ(settings.SavedTop, 0);
  EXPECT_EQ(settings.SavedLeft, 0);
  EXPECT_EQ(settings.SavedConnectionIndex, 0);
  EXPECT_EQ(monitor.CheckValue("chkTransparent"), 0);
  EXPECT_FALSE(profiles.FileExists(kFile)) << "a load must not create the file";
}

TEST_F(SettingsTest, LoadKeepsTheWindowOnTheScreen) {
  const struct {
    const char *top, *left;
    int screenWidth, screenHeight;
    int expectedTop, expectedLeft;
  } cases[] = {
      {"2400", "1200", 15360, 11520, 2400, 1200},
      {"-300", "-1", 15360, 11520, 0, 0},
      {"0", "12000", 15360, 11520, 0, 10260},
      {"11000", "0", 15360, 11520, 9690, 0},
      {"9690", "10260", 15360, 11520, 9690, 10260},
      {"abc", "", 15360, 11520, 0, 0},
      {"1200.5", "1201.5", 15360, 11520, 1200, 1202},
      // A screen smaller than the window: the negative check has already run.
      {"-300", "500", 3000, 1000, -830, -2100},
  };
  for (const auto& c : cases) {
    Store("BWTop", c.top);
    Store("BWLeft", c.left);
    ui.screenWidth = c.screenWidth;
    ui.screenHeight = c.screenHeight;
    settings.LoadSettings(ui, monitor);
    EXPECT_EQ(settings.SavedTop, c.expectedTop) << c.top << " on " << c.screenHeight;
    EXPECT_EQ(settings.SavedLeft, c.expectedLeft) << c.left << " on " << c.screenWidth;
  }
}

TEST_F(SettingsTest, LoadReadsNumbersWithTheLocalesDecimalSeparator) {
  SettingsTestLocale comma(",");
  Settings withComma(profiles, comma, kFile);
  Store("BWTop", "2400,5");
  Store("BWLeft", "1200.5");
  withComma.LoadSettings(ui, monitor);
  EXPECT_EQ(withComma.SavedTop, 2400);
  EXPECT_EQ(withComma.SavedLeft, 0);
}

TEST_F(SettingsTest, ConnectionIndexOutsideSixteenBitsKeepsThePreviousEntry) {
  const struct {
    const char* stored;
    int16_t expected;
  } cases[] = {
      {"2", 2},
      {"-1", -1},
      {"32767", 32767},
      {"-32768", -32768},
      {"70000", 5},
      {"32768", 5},
      {"-32769", 5},
      {"abc", 0},
      {"99999999999", 0},
  };
  for (const auto& c : cases) {
    settings.SavedConnectionIndex = 5;
    Store("ConnectionIndex", c.stored);
    settings.LoadSettings(ui, monitor);
    EXPECT_EQ(settings.SavedConnectionIndex, c.expected) << c.stored;
  }
}

TEST_F(SettingsTest, TransparentChecksTheBoxOnlyForTrueOrANonZeroNumber) {
  const struct {
    const char* stored;
    int expected;
  } cases[] = {
      {"True", 1}, {"true", 1}, {"1", 1}, {"False", 0}, {"yes", 0}, {"0", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    monitor.SetCheckValue("chkTransparent", 2);
    Store("Transparent", c.stored);
    settings.LoadSettings(ui, monitor);
    EXPECT_EQ(monitor.CheckValue("chkTransparent"), c.expected) << c.stored;
  }
}

TEST_F(SettingsTest, ReadIniValueTakesAtMost144CharactersWithoutTrailingBlanks) {
  using namespace std::string_literals;
  const struct {
    std::string stored, expected;
  } cases[] = {
      {std::string(200, 'x'), std::string(144, 'x')},
      {std::string(144, 'y'), std::string(144, 'y')},
      {std::string(140, 'z') + "      ", std::string(140, 'z')},
      {"True   ", "True"},
      {"  12", "  12"},
      {"ab\0cd"s, "ab"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Store("Key", c.stored);
    EXPECT_EQ(settings.ReadIniValue("General", "Key"), c.expected) << c.stored;
  }
  EXPECT_EQ(settings.ReadIniValue("General", "Missing"), "");
  EXPECT_EQ(settings.ReadIniValue("Other", "Key"), "");
}

TEST_F(SettingsTest, SaveWritesPlaceEntryAndCheckBoxAsText) {
  const struct {
    int top, left, listIndex, check;
    const char *topText, *leftText, *indexText, *transparentText;
  } cases[] = {
      {2400, 1200, 3, 1, "2400", "1200", "3", "True"},
      {0, 0, -1, 0, "0", "0", "-1", "False"},
      {-830, -2100, 0, 2, "-830", "-2100", "0", "True"},
  };
  for (const auto& c : cases) {
    monitor.Move(c.left, c.top);
    monitor.SetListIndex("cmbInterfaces", c.listIndex);
    monitor.SetCheckValue("chkTransparent", c.check);
    settings.SaveSettings(monitor);
    EXPECT_EQ(Stored("BWTop"), c.topText);
    EXPECT_EQ(Stored("BWLeft"), c.leftText);
    EXPECT_EQ(Stored("ConnectionIndex"), c.indexText);
    EXPECT_EQ(Stored("Transparent"), c.transparentText);
  }
}

TEST_F(SettingsTest, ASaveIsOneBatchOfTheFourKeysInTheirOrder) {
  settings.SaveSettings(monitor);
  ASSERT_EQ(profiles.batches.size(), 1u);
  std::vector<std::string> keys;
  for (const ProfileEntry& entry : profiles.batches[0]) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"BWTop", "BWLeft", "ConnectionIndex", "Transparent"}));
}

TEST_F(SettingsTest, WhatASaveWroteTheNextLoadReadsBack) {
  monitor.Move(4500, 3000);
  monitor.SetListIndex("cmbInterfaces", -1);
  monitor.SetCheckValue("chkTransparent", 1);
  settings.SaveSettings(monitor);

  auto nextRun = MakeMonitor();
  Settings next(profiles, locale, kFile);
  next.LoadSettings(ui, *nextRun);
  EXPECT_EQ(next.SavedTop, 3000);
  EXPECT_EQ(next.SavedLeft, 4500);
  EXPECT_EQ(next.SavedConnectionIndex, -1);
  EXPECT_EQ(nextRun->CheckValue("chkTransparent"), 1);
}

}  // namespace
}  // namespace lintrel
