// The user's number separators from the C library's locale of the environment (LC_ALL,
// LC_NUMERIC, LANG), read into a locale object of its own so that the process's global locale,
// which the rest of the program and its libraries rely on, stays as it is.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <memory>
#include <string>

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

class LinuxLocale : public Locale {
 public:
  // The environment that names the locale is fixed for the process's life, so the separators are
  // read once: loading a locale opens and maps its files, too much for every figure of every tick.
  LinuxLocale()
      : thousands_(Separator(THOUSEP, kDefaultThousands)),
        decimal_(Separator(RADIXCHAR, kDefaultDecimal)) {}

  std::string ThousandsSeparator() override { return thousands_; }
  std::string DecimalSeparator() override { return decimal_; }

  // The Linux interface table writes its descriptions as UTF-8 already.
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }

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

  const std::string thousands_;
  const std::string decimal_;
};

}  // namespace

std::unique_ptr<Locale> MakeSystemLocale() { return std::make_unique<LinuxLocale>(); }

}  // namespace lintrel
