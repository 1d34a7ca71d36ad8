// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"

namespace lintrel {
namespace {

TEST(ToLong, ConvertsDecimalTextRoundingHalvesToEvenAndGivesZeroForTheRest) {
  const struct {
    const char* text;
    const char* separator;
    int32_t expected;
  } cases[] = {
      {"2400", ".", 2400},
      {"  12 ", ".", 12},
      {"\t7\t", ".", 7},
      {"-3", ".", -3},
      {"+4", ".", 4},
      {"007", ".", 7},
      // Fractions: to the nearest, a half to the even neighbour, on the exact digits.
      {"1.5", ".", 2},
      {"2.5", ".", 2},
      {"0.5", ".", 0},
      {"-2.5", ".", -2},
      {"-3.5", ".", -4},
      {"2.500001", ".", 3},
      {"2.4999999999999999999", ".", 2},
      {"2.50000", ".", 2},
      {".5", ".", 0},
      {"1.", ".", 1},
      // The locale's separator, and only it, marks the decimals.
      {"1,5", ",", 2},
      {"2,5", ",", 2},
      {"1.5", ",", 0},
      {"1,5", ".", 0},
      {"1\xC2\xB7" "5", "\xC2\xB7", 2},
      // The 32-bit range, checked after rounding.
      {"2147483647", ".", 2147483647},
      {"-2147483648", ".", -2147483647 - 1},
      {"2147483648", ".", 0},
      {"-2147483649", ".", 0},
      {"2147483647.4", ".", 2147483647},
      {"2147483647.5", ".", 0},
      {"-2147483648.5", ".", -2147483647 - 1},
      {"99999999999", ".", 0},
      {"000000000000000000000000042", ".", 42},
      // Not a number.
      {"abc", ".", 0},
      {"", ".", 0},
      {"   ", ".", 0},
      {"12abc", ".", 0},
      {"1 2", ".", 0},
      {"- 3", ".", 0},
      {"--3", ".", 0},
      {"-", ".", 0},
      {".", ".", 0},
      {"1.2.3", ".", 0},
      {"1e3", ".", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToLong(c.text, c.separator), c.expected) << '"' << c.text << '"';
  }
}

TEST(ToBoolean, AcceptsTheTwoWordsInAnyCaseOrANumber) {
  const struct {
    const char* text;
    const char* separator;
    bool expected;
  } cases[] = {
      {"True", ".", true},
      {"true", ".", true},
      {"TRUE", ".", true},
      {" tRuE ", ".", true},
      {"False", ".", false},
      {"FALSE", ".", false},
      {"1", ".", true},
      {"-1", ".", true},
      {"0", ".", false},
      {"0.0", ".", false},
      {"0.4", ".", true},
      {"0,4", ",", true},
      {"0,4", ".", false},
      {"99999999999", ".", true},
      {"yes", ".", false},
      {"on", ".", false},
      {"Truex", ".", false},
      {"", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToBoolean(c.text, c.separator), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace lintrel
