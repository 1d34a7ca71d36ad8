// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "fake/fake_profile.h"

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

  // A screen of 1024 x 768 pixels at 15 twips a pixel, a window of the monitor's outer size.
  ScreenFit fit{{{0, 0, 15360, 11520}}, 5100, 1830};
  FakeProfileFiles profiles;
  SettingsTestLocale locale;
  Settings settings{profiles, locale, kFile};
};

TEST_F(SettingsTest, NoFileGivesTheTopLeftCornerTheFirstEntryAndNoTranslucency) {
  const MonitorSettings loaded = settings.LoadSettings(fit);
  EXPECT_EQ(settings.SavedTop, 0);
  EXPECT_EQ(settings.SavedLeft, 0);
  EXPECT_EQ(settings.SavedConnectionIndex, 0);
  EXPECT_EQ(loaded.top, 0);
  EXPECT_EQ(loaded.left, 0);
  EXPECT_EQ(loaded.connectionIndex, 0);
  EXPECT_FALSE(loaded.transparent);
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
    fit.monitors = {{0, 0, c.screenWidth, c.screenHeight}};
    const MonitorSettings loaded = settings.LoadSettings(fit);
    EXPECT_EQ(settings.SavedTop, c.expectedTop) << c.top << " on " << c.screenHeight;
    EXPECT_EQ(settings.SavedLeft, c.expectedLeft) << c.left << " on " << c.screenWidth;
    EXPECT_EQ(loaded.top, c.expectedTop);
    EXPECT_EQ(loaded.left, c.expectedLeft);
  }
}

TEST_F(SettingsTest, APlaceOnASecondMonitorStaysThereAndOneOnNoMonitorComesOntoTheNearest) {
  fit.monitors = {{0, 0, 28800, 16200}, {28800, 0, 28800, 16200}};
  Store("BWTop", "2400");
  Store("BWLeft", "40000");
  settings.LoadSettings(fit);
  EXPECT_EQ(settings.SavedLeft, 40000);
  EXPECT_EQ(settings.SavedTop, 2400);
  fit.monitors = {{0, 0, 28800, 16200}, {-28800, -4000, 28800, 16200}};
  Store("BWLeft", "-40000");
  settings.LoadSettings(fit);
  EXPECT_EQ(settings.SavedLeft, -28800);
  EXPECT_EQ(settings.SavedTop, 2400);
}

TEST_F(SettingsTest, LoadReadsNumbersWithTheLocalesDecimalSeparator) {
  SettingsTestLocale comma(",");
  Settings withComma(profiles, comma, kFile);
  Store("BWTop", "2400,5");
  Store("BWLeft", "1200.5");
  withComma.LoadSettings(fit);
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
    EXPECT_EQ(settings.LoadSettings(fit).connectionIndex, c.expected) << c.stored;
    EXPECT_EQ(settings.SavedConnectionIndex, c.expected) << c.stored;
  }
}

TEST_F(SettingsTest, TransparentOnlyForTrueOrANonZeroNumber) {
  const struct {
    const char* stored;
    bool expected;
  } cases[] = {
      {"True", true}, {"true", true}, {"1", true}, {"False", false},
      {"yes", false}, {"0", false},   {"", false},
  };
  for (const auto& c : cases) {
    Store("Transparent", c.stored);
    EXPECT_EQ(settings.LoadSettings(fit).transparent, c.expected) << c.stored;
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

TEST_F(SettingsTest, SaveWritesPlaceEntryAndTranslucencyAsText) {
  const struct {
    MonitorSettings values;
    const char *topText, *leftText, *indexText, *transparentText;
  } cases[] = {
      {{2400, 1200, 3, true}, "2400", "1200", "3", "True"},
      {{0, 0, -1, false}, "0", "0", "-1", "False"},
      {{-830, -2100, 0, true}, "-830", "-2100", "0", "True"},
  };
  for (const auto& c : cases) {
    settings.SaveSettings(c.values);
    EXPECT_EQ(Stored("BWTop"), c.topText);
    EXPECT_EQ(Stored("BWLeft"), c.leftText);
    EXPECT_EQ(Stored("ConnectionIndex"), c.indexText);
    EXPECT_EQ(Stored("Transparent"), c.transparentText);
  }
}

TEST_F(SettingsTest, ASaveIsOneBatchOfTheFourKeysInTheirOrder) {
  settings.SaveSettings({});
  ASSERT_EQ(profiles.batches.size(), 1u);
  std::vector<std::string> keys;
  for (const ProfileEntry& entry : profiles.batches[0]) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"BWTop", "BWLeft", "ConnectionIndex", "Transparent"}));
}

TEST_F(SettingsTest, WhatASaveWroteTheNextLoadReadsBack) {
  settings.SaveSettings({3000, 4500, -1, true});

  Settings next(profiles, locale, kFile);
  const MonitorSettings loaded = next.LoadSettings(fit);
  EXPECT_EQ(next.SavedTop, 3000);
  EXPECT_EQ(next.SavedLeft, 4500);
  EXPECT_EQ(next.SavedConnectionIndex, -1);
  EXPECT_EQ(loaded.top, 3000);
  EXPECT_EQ(loaded.left, 4500);
  EXPECT_EQ(loaded.connectionIndex, -1);
  EXPECT_TRUE(loaded.transparent);
}

TEST_F(SettingsTest, AFailedSaveSaysWhyOnceWhereTheServiceTellsWhy) {
  profiles.failWrites = true;
  profiles.writeError = "/home/ann/.config/Lintrel: Permission denied";
  testing::internal::CaptureStderr();
  settings.SaveSettings({2400, 1200, 3, true});
  settings.SaveSettings({2400, 1500, 3, true});
  settings.WriteIniValue("General", "BWTop", "15");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lintrel: the settings could not be saved: /home/ann/.config/Lintrel: Permission "
            "denied\n");
  EXPECT_FALSE(Stored("BWTop").has_value());

  // A service that tells nothing, as the Windows one: nothing is shown.
  Settings silent(profiles, locale, kFile);
  profiles.writeError.clear();
  testing::internal::CaptureStderr();
  silent.SaveSettings({2400, 1200, 3, true});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace lintrel
