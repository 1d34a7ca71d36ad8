// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/locale.h"

namespace lintrel {

// A locale whose separators a test sets; narrow text passes through unchanged (as UTF-8). Its
// dates and times take the forms of a user in the United States ("1/1/2000", "12:00:00 PM"),
// or none at all when a test turns dateForms off.
class FakeLocale : public Locale {
 public:
  std::string thousands = ",";
  std::string decimal = ".";
  bool dateForms = true;

  std::string ThousandsSeparator() override { return thousands; }
  std::string DecimalSeparator() override { return decimal; }
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }

  std::string ShortDate(int year, unsigned month, unsigned day) override {
    if (!dateForms) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u/%d", month, day, year);
    return text;
  }
  std::string LongTime(int hour, int minute, int second) override {
    if (!dateForms) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", (hour + 11) % 12 + 1, minute, second,
                  hour < 12 ? "AM" : "PM");
    return text;
  }
};

}  // namespace lintrel
