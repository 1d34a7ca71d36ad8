// SPDX-License-Identifier: MIT
// The user's number separators and date and time forms from the C library's locale of the
// environment (LC_ALL, then LC_NUMERIC or LC_TIME, then LANG), read into locale objects of their
// own so that the process's global locale, which the rest of the program and its libraries rely
// on, stays as it is.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/system.h"

namespace lintrel {
namespace {

constexpr const char* kDefaultThousands = ",";
constexpr const char* kDefaultDecimal = ".";

// Text of the locale's own character set as UTF-8; empty when it cannot be converted.
std::string ToUtf8(const char* text, const char* codeset) {
  if (std::strcmp(codeset, "UTF-8") == 0) return text;
  const iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string input(text);
  std::string output(input.size() * 4 + 4, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<size_t>(-1)) return {};
  output.resize(output.size() - outLeft);
  return output;
}

struct LocaleDeleter {
  void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// The C and POSIX locales (and C.UTF-8, their UTF-8 form) are no one's choice of date forms:
// what they write ("12/30/99") is the C library's default, not a user setting.
bool IsCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

// The LC_TIME locale of the environment, with the character set of that same locale so that its
// texts can be converted; none where the environment names the C locale or one not installed.
LocaleHandle UserTimeLocale() {
  LocaleHandle time(newlocale(LC_TIME_MASK, "", locale_t{}));
  if (!time) return nullptr;
  const std::string name = nl_langinfo_l(NL_LOCALE_NAME(LC_TIME), time.get());
  if (IsCLocale(name)) return nullptr;
  // On failure newlocale leaves the locale it was given as it was, still ours to free.
  const locale_t withCharset = newlocale(LC_CTYPE_MASK, name.c_str(), time.get());
  if (withCharset == locale_t{}) return nullptr;
  time.release();
  return LocaleHandle(withCharset);
}

// The fields strftime reads, weekday and day of the year included for forms that show them.
std::tm CalendarFields(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                            std::chrono::day{day}};
  const sys_days days{date};
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = static_cast<int>(month) - 1;
  fields.tm_mday = static_cast<int>(day);
  fields.tm_wday = static_cast<int>(weekday{days}.c_encoding());
  fields.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
  return fields;
}

class LinuxLocale : public Locale {
 public:
  // The environment that names the locale is fixed for the process's life, so the separators are
  // read once: loading a locale opens and maps its files, too much for every figure of every tick.
  LinuxLocale()
      : thousands_(Separator(THOUSEP, kDefaultThousands)),
        decimal_(Separator(RADIXCHAR, kDefaultDecimal)),
        time_(UserTimeLocale()) {}

  std::string ThousandsSeparator() override { return thousands_; }
  std::string DecimalSeparator() override { return decimal_; }

  // The Linux interface table writes its descriptions as UTF-8 already.
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }

  std::string ShortDate(int year, unsigned month, unsigned day) override {
    return Formatted(D_FMT, CalendarFields(year, month, day));
  }

  std::string LongTime(int hour, int minute, int second) override {
    std::tm fields{};
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return Formatted(T_FMT, fields);
  }

 private:
  // The "C" locale has no thousands separator; a locale that gives none, or one that cannot be
  // loaded or converted, falls back to the comma and the point.
  static std::string Separator(nl_item item, const char* fallback) {
    // The character set belongs to LC_CTYPE, so both categories come from the environment.
    const locale_t user = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) return fallback;
    std::string separator = ToUtf8(nl_langinfo_l(item, user), nl_langinfo_l(CODESET, user));
    freelocale(user);
    return separator.empty() ? fallback : separator;
  }

  // The locale's form `item` of these fields as UTF-8; empty without a user time locale.
  std::string Formatted(nl_item item, const std::tm& fields) const {
    if (!time_) return {};
    const char* form = nl_langinfo_l(item, time_.get());
    if (*form == '\0') return {};
    // Ample for any date or time form; strftime gives 0 for a text that would not fit.
    char text[256];
    const size_t length = strftime_l(text, sizeof text, form, &fields, time_.get());
    if (length == 0) return {};
    return ToUtf8(text, nl_langinfo_l(CODESET, time_.get()));
  }

  const std::string thousands_;
  const std::string decimal_;
  const LocaleHandle time_;
};

}  // namespace

std::unique_ptr<Locale> MakeSystemLocale() { return std::make_unique<LinuxLocale>(); }

}  // namespace lintrel
