#pragma once
#include <string>
#include <string_view>

namespace lintrel {

// The user's formatting choices and narrow code page.
class Locale {
 public:
  virtual ~Locale() = default;
  // The characters (UTF-8) that group thousands and mark the decimals in the user's numbers.
  virtual std::string ThousandsSeparator() = 0;
  virtual std::string DecimalSeparator() = 0;
  // Text in the system's narrow (ANSI) code page, as UTF-8.
  virtual std::string DecodeNarrow(std::string_view bytes) = 0;
};

}  // namespace lintrel
