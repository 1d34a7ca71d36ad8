// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "text/ascii_text.h"

namespace lintrel {
namespace {

// Only ASCII letters have a case: the bytes of "É" and "é" in UTF-8 or in a Latin-1 code page
// stay as they are, whatever the C library's locale would lower.
TEST(EqualsIgnoringCase, FoldsTheAsciiLettersAlone) {
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"QuenLintrel", "quenlintrel", true},
      {"Software\\Microsoft", "SOFTWARE\\microsoft", true},
      {"True", "true", true},
      {"True", "Tru", false},
      {"", "", true},
      {"[", "{", false},  // a letter's case is 32 away; so is "[" from "{"
      {"@", "`", false},
      {"\xC3\x89", "\xC3\xA9", false},
      {"\xC9", "\xE9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
  EXPECT_EQ(AsciiLower("Accept: Application/OpenMetrics-Text \xC9"),
            "accept: application/openmetrics-text \xC9");
}

// A typed word and a command line's arguments part at spaces and tabs alone; a profile's names
// and values lose vertical tabs and form feeds as well. No set takes a line's end or a NUL.
TEST(Blanks, TheTypedSetAndTheProfileSetTrimWhatEachHolds) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text, trimmed, profileTrimmed;
  } cases[] = {
      {" \t2400\t ", "2400", "2400"},
      {"\v\f2400\f\v", "\v\f2400\f\v", "2400"},
      {" a b ", "a b", "a b"},
      {"\r\n2400\n", "\r\n2400\n", "\r\n2400\n"},
      {"\0 2400"sv, "\0 2400"sv, "\0 2400"sv},
      {" \t\v\f", "\v\f", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.trimmed);
    EXPECT_EQ(TrimProfileBlanks(c.text), c.profileTrimmed);
  }
}

}  // namespace
}  // namespace lintrel
