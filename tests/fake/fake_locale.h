#pragma once
#include <string>
#include <string_view>

#include "platform/locale.h"

namespace lintrel {

// A locale whose separators a test sets; narrow text passes through unchanged (as UTF-8).
class FakeLocale : public Locale {
 public:
  std::string thousands = ",";
  std::string decimal = ".";

  std::string ThousandsSeparator() override { return thousands; }
  std::string DecimalSeparator() override { return decimal; }
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }
};

}  // namespace lintrel
