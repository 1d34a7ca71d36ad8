// The user's number separators from the regional settings, and text of the ANSI code page.
// Everything is read through the wide calls and handed on as UTF-8.
#include <windows.h>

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

 private:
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
