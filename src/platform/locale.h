// SPDX-License-Identifier: MIT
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
  // A calendar date in the user's short date form and a time of day in the user's long time
  // form (UTF-8). The empty text where the user has no such form (the C locale) or the platform
  // cannot write that date; the caller then writes a fixed form of its own. A locale that knows
  // no dates at all need not give these.
  virtual std::string ShortDate(int /*year*/, unsigned /*month*/, unsigned /*day*/) { return {}; }
  virtual std::string LongTime(int /*hour*/, int /*minute*/, int /*second*/) { return {}; }
};

}  // namespace lintrel
