// SPDX-License-Identifier: MIT
// The system locale service against the real C library (Linux) or the real regional settings
// (Windows, under Wine).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/system.h"
#include "text/date_time_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#endif

namespace lintrel {
namespace {

using namespace std::string_literals;

#ifndef _WIN32

// Sets an environment variable for the length of one scope, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Compiles a few locales from the C library's sources into a folder of the test's own, found
// through LOCPATH, so the test needs no locale installed on the machine.
class LinuxLocaleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("lintrel-locales-" + std::to_string(getpid())));
    std::filesystem::create_directories(*folder_);
    const struct {
      const char *source, *charmap, *name;
    } locales[] = {
        {"de_DE", "UTF-8", "de_DE.UTF-8"},
        {"fr_FR", "UTF-8", "fr_FR.UTF-8"},
        {"fr_FR", "ISO-8859-1", "fr_FR.ISO-8859-1"},
        {"en_US", "UTF-8", "en_US.UTF-8"},
        {"ja_JP", "EUC-JP", "ja_JP.EUC-JP"},
    };
    compiled_ = true;
    for (const auto& l : locales) {
      const std::string command = "localedef -i "s + l.source + " -f " + l.charmap + " '" +
                                  (*folder_ / l.name).string() + "' >/dev/null 2>&1";
      compiled_ = compiled_ && std::system(command.c_str()) == 0;
    }
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    if (!compiled_) GTEST_SKIP() << "localedef could not compile the test locales";
  }

  static inline std::filesystem::path* folder_ = nullptr;
  static inline bool compiled_ = false;
};

TEST_F(LinuxLocaleTest, ReadsTheSeparatorsOfTheEnvironmentsLocaleAsUtf8) {
  const ScopedEnv locpath("LOCPATH", folder_->string());
  const struct {
    const char* localeName;
    std::string thousands, decimal;
  } cases[] = {
      {"C", ",", "."},  // no thousands separator of its own
      {"de_DE.UTF-8", ".", ","},
      {"fr_FR.UTF-8", "\u202F", ","},
      {"fr_FR.ISO-8859-1", "\u00A0", ","},  // converted from the locale's own character set
      {"xx_YY.UTF-8", ",", "."},            // not on this machine
  };
  for (const auto& c : cases) {
    const ScopedEnv all("LC_ALL", c.localeName);
    // The separators are read once, when the service is made.
    const std::unique_ptr<Locale> locale = MakeSystemLocale();
    EXPECT_EQ(locale->ThousandsSeparator(), c.thousands) << c.localeName;
    EXPECT_EQ(locale->DecimalSeparator(), c.decimal) << c.localeName;
  }
}

TEST_F(LinuxLocaleTest, TakesTheNumericCategoryBeforeTheLanguage) {
  const ScopedEnv locpath("LOCPATH", folder_->string());
  const ScopedEnv all("LC_ALL", "");
  const ScopedEnv lang("LANG", "de_DE.UTF-8");
  const ScopedEnv numeric("LC_NUMERIC", "fr_FR.UTF-8");
  EXPECT_EQ(MakeSystemLocale()->ThousandsSeparator(), "\u202F");
}

TEST_F(LinuxLocaleTest, LeavesTheProcessLocaleAlone) {
  const ScopedEnv locpath("LOCPATH", folder_->string());
  const ScopedEnv all("LC_ALL", "de_DE.UTF-8");
  const std::string before = std::setlocale(LC_ALL, nullptr);
  EXPECT_EQ(MakeSystemLocale()->DecimalSeparator(), ",");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

// 1 January 2000 at 13:05:09.
constexpr double kNewYearAfternoon = 36526.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;

TEST_F(LinuxLocaleTest, WritesTheTimeLocalesFormsAsUtf8OrFixedFormsForTheCLocale) {
  const ScopedEnv locpath("LOCPATH", folder_->string());
  const struct {
    const char* localeName;
    std::string dateAndTime, timeAlone;
  } cases[] = {
      {"de_DE.UTF-8", "01.01.2000 13:05:09", "00:00:00"},
      {"en_US.UTF-8", "01/01/2000 01:05:09 PM", "12:00:00 AM"},
      {"fr_FR.ISO-8859-1", "01/01/2000 13:05:09", "00:00:00"},
      // Converted from the locale's own character set.
      {"ja_JP.EUC-JP", "2000\u5E7401\u670801\u65E5 13\u664205\u520609\u79D2",
       "00\u664200\u520600\u79D2"},
      // The C library's own defaults are no user's choice: ISO date, 24-hour time.
      {"C", "2000-01-01 13:05:09", "00:00:00"},
      {"POSIX", "2000-01-01 13:05:09", "00:00:00"},
      {"C.UTF-8", "2000-01-01 13:05:09", "00:00:00"},
      {"xx_YY.UTF-8", "2000-01-01 13:05:09", "00:00:00"},  // not on this machine
  };
  for (const auto& c : cases) {
    const ScopedEnv all("LC_ALL", c.localeName);
    const std::unique_ptr<Locale> locale = MakeSystemLocale();
    EXPECT_EQ(GeneralDateTimeText(kNewYearAfternoon, *locale), c.dateAndTime) << c.localeName;
    EXPECT_EQ(GeneralDateTimeText(0.0, *locale), c.timeAlone) << c.localeName;
  }
}

TEST_F(LinuxLocaleTest, TakesTheTimeCategoryBeforeTheLanguage) {
  const ScopedEnv locpath("LOCPATH", folder_->string());
  const ScopedEnv all("LC_ALL", "");
  const ScopedEnv lang("LANG", "de_DE.UTF-8");
  {
    const ScopedEnv time("LC_TIME", "en_US.UTF-8");
    EXPECT_EQ(GeneralDateTimeText(kNewYearAfternoon, *MakeSystemLocale()),
              "01/01/2000 01:05:09 PM");
  }
  const ScopedEnv time("LC_TIME", "C");
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  EXPECT_EQ(locale->ShortDate(2000, 1, 1), "");
  EXPECT_EQ(locale->LongTime(13, 5, 9), "");
  EXPECT_EQ(GeneralDateTimeText(kNewYearAfternoon, *locale), "2000-01-01 13:05:09");
  // The numbers still follow the language.
  EXPECT_EQ(locale->DecimalSeparator(), ",");
}

TEST(LinuxLocale, PassesNarrowTextThrough) {
  const std::string text = "Ethernet \xC3\xA9\0"s;
  EXPECT_EQ(MakeSystemLocale()->DecodeNarrow(text), text);
}

#else

// Sets one of the user's regional settings for the length of one scope, then puts it back.
class ScopedUserSetting {
 public:
  ScopedUserSetting(LCTYPE item, const wchar_t* value) : item_(item) {
    saved_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, old_, kLength) > 0;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value) != 0;
  }
  ~ScopedUserSetting() {
    if (saved_) SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, old_);
  }
  bool set() const { return set_; }

 private:
  // The longest setting, a date form, has 80 characters.
  static constexpr int kLength = 81;
  LCTYPE item_;
  wchar_t old_[kLength] = {};
  bool saved_ = false;
  bool set_ = false;
};

TEST(Win32Locale, ReadsTheUsersSeparatorsAsUtf8) {
  const struct {
    const wchar_t *thousands, *decimal;
    std::string expectedThousands, expectedDecimal;
  } cases[] = {
      {L".", L",", ".", ","},
      {L"\u202F", L",", "\u202F", ","},
      {L"'", L".", "'", "."},
  };
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  for (const auto& c : cases) {
    const ScopedUserSetting thousands(LOCALE_STHOUSAND, c.thousands);
    const ScopedUserSetting decimal(LOCALE_SDECIMAL, c.decimal);
    ASSERT_TRUE(thousands.set() && decimal.set());
    EXPECT_EQ(locale->ThousandsSeparator(), c.expectedThousands);
    EXPECT_EQ(locale->DecimalSeparator(), c.expectedDecimal);
  }
}

TEST(Win32Locale, DecodesTheAnsiCodePageKeepingNuls) {
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  EXPECT_EQ(locale->DecodeNarrow("Ethernet\0"s), "Ethernet\0"s);
  EXPECT_EQ(locale->DecodeNarrow(""), "");
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << GetACP();
  EXPECT_EQ(locale->DecodeNarrow("Carte r\xE9seau \x80"), "Carte r\u00E9seau \u20AC");
}

// 1 January 2000 at 13:05:09.
constexpr double kNewYearAfternoon = 36526.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;

TEST(Win32Locale, WritesTheUsersShortDateAndLongTimeAsUtf8) {
  const struct {
    const wchar_t *shortDate, *longTime;
    std::string dateAndTime, timeAlone;
  } cases[] = {
      {L"dd.MM.yyyy", L"HH:mm:ss", "01.01.2000 13:05:09", "00:00:00"},
      {L"M/d/yyyy", L"h:mm:ss tt", "1/1/2000 1:05:09 PM", "12:00:00 AM"},
      {L"yyyy'\u5E74'M'\u6708'd'\u65E5'", L"H'\u6642'mm'\u5206'ss'\u79D2'",
       "2000\u5E741\u67081\u65E5 13\u664205\u520609\u79D2", "0\u664200\u520600\u79D2"},
  };
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  for (const auto& c : cases) {
    const ScopedUserSetting shortDate(LOCALE_SSHORTDATE, c.shortDate);
    const ScopedUserSetting longTime(LOCALE_STIMEFORMAT, c.longTime);
    ASSERT_TRUE(shortDate.set() && longTime.set());
    EXPECT_EQ(GeneralDateTimeText(kNewYearAfternoon, *locale), c.dateAndTime);
    EXPECT_EQ(GeneralDateTimeText(0.0, *locale), c.timeAlone);
  }
}

TEST(Win32Locale, GivesNoShortDateForYearsTheCallsCannotTake) {
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  EXPECT_EQ(locale->ShortDate(1600, 12, 31), "");
  EXPECT_NE(locale->ShortDate(1601, 1, 1), "");
  // 1 January 1500: the fixed form.
  EXPECT_EQ(GeneralDateTimeText(-146095.0, *locale), "1500-01-01");
}

#endif

}  // namespace
}  // namespace lintrel
