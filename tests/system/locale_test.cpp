// The system locale service against the real C library (Linux) or the real regional settings
// (Windows, under Wine).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/system.h"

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

TEST(LinuxLocale, PassesNarrowTextThrough) {
  const std::string text = "Ethernet \xC3\xA9\0"s;
  EXPECT_EQ(MakeSystemLocale()->DecodeNarrow(text), text);
}

#else

// Sets one of the user's regional settings for the length of one scope, then puts it back.
class ScopedUserSetting {
 public:
  ScopedUserSetting(LCTYPE item, const wchar_t* value) : item_(item) {
    saved_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, old_, 16) > 0;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value) != 0;
  }
  ~ScopedUserSetting() {
    if (saved_) SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, old_);
  }
  bool set() const { return set_; }

 private:
  LCTYPE item_;
  wchar_t old_[16] = {};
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

#endif

}  // namespace
}  // namespace lintrel
