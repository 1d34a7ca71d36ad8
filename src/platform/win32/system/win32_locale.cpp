// SPDX-License-Identifier: MIT
// The user's number separators and date and time forms from the regional settings, and text of
// the ANSI code page. Everything is read through the wide calls and handed on as UTF-8.
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/system.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel {
namespace {

constexpr const char* kDefaultThousands = ",";
constexpr const char* kDefaultDecimal = ".";

class Win32Locale : public Locale {
 public:
  std::string ThousandsSeparator() override {
    return Separator(LOCALE_STHOUSAND, kDefaultThousands);
  }
  std::string DecimalSeparator() override { return Separator(LOCALE_SDECIMAL, kDefaultDecimal); }

  std::string DecodeNarrow(std::string_view bytes) override {
    if (bytes.empty()) return {};
    // The length is passed, so NUL bytes inside the text are converted like any other.
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), size);
    return win32::Narrow(wide);
  }

  // The short date and long time of the user's settings, read anew on every call as the
  // separators are. The calls take years 1601 to 30827 only; for other years, and when a call
  // fails, the text is empty.
  std::string ShortDate(int year, unsigned month, unsigned day) override {
    if (year < 1601 || year > 30827) return {};
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                              std::chrono::day{day}};
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(year);
    fields.wMonth = static_cast<WORD>(month);
    fields.wDay = static_cast<WORD>(day);
    fields.wDayOfWeek = static_cast<WORD>(weekday{sys_days{date}}.c_encoding());
    wchar_t text[128];
    const int written =
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &fields, nullptr, text, 128);
    return Written(text, written);
  }

  std::string LongTime(int hour, int minute, int second) override {
    SYSTEMTIME fields{};
    fields.wYear = 1899;
    fields.wMonth = 12;
    fields.wDay = 30;
    fields.wHour = static_cast<WORD>(hour);
    fields.wMinute = static_cast<WORD>(minute);
    fields.wSecond = static_cast<WORD>(second);
    wchar_t text[128];
    const int written = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &fields, nullptr, text, 128);
    return Written(text, written);
  }

 private:
  // What a call wrote, `written` counting the terminating NUL; 0 is a failure.
  static std::string Written(const wchar_t* text, int written) {
    if (written <= 1) return {};
    return win32::Narrow(std::wstring(text, static_cast<size_t>(written - 1)));
  }

  // Read anew on every call, so that a change of the regional settings shows at once. A setting
  // that cannot be read, or is empty, falls back to the comma and the point.
  static std::string Separator(LCTYPE item, const char* fallback) {
    // The settings allow at most three characters and the terminating NUL.
    wchar_t buffer[16];
    const int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 16);
    // `written` counts the terminating NUL; 0 is a failure.
    if (written <= 1) return fallback;
    const std::string separator =
        win32::Narrow(std::wstring(buffer, static_cast<size_t>(written - 1)));
    return separator.empty() ? fallback : separator;
  }
};

}  // namespace

std::unique_ptr<Locale> MakeSystemLocale() { return std::make_unique<Win32Locale>(); }

}  // namespace lintrel
