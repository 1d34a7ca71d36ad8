// SPDX-License-Identifier: MIT
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lintrel {
namespace {

constexpr const char* kTotal = "###,###,###,###,##0 KB";
constexpr const char* kRate = "###,###,###,###,#0.#0 KB/s";
constexpr const char* kKilobytes = "0.#0 KBS ";
constexpr const char* kBytes = "0 BS ";
constexpr const char* kGrouped = "#,###,###,###,###";

struct Case {
  const char* pattern;
  double value;
  const char* expected;
};

TEST(FormatNumber, WritesEachPatternWithCommaAndPoint) {
  const Case cases[] = {
      // The worked example of one tick.
      {kTotal, 10051200 / 1024.0, "9,816 KB"},
      {kTotal, 2000700 / 1024.0, "1,954 KB"},
      {kRate, 51200 / 1024.0, "50.00 KB/s"},
      {kRate, 1000 / 1024.0, "0.98 KB/s"},
      {kRate, 35840 / 1024.0, "35.00 KB/s"},
      {kRate, 500 / 1024.0, "0.49 KB/s"},
      {kKilobytes, 51200 / 1024.0, "50.00 KBS "},
      {kBytes, 700, "700 BS "},
      // Zero, and the edge between bytes and kilobytes.
      {kTotal, 0, "0 KB"},
      {kRate, 0, "0.00 KB/s"},
      {kKilobytes, 0, "0.00 KBS "},
      {kBytes, 0, "0 BS "},
      {kGrouped, 0, ""},
      {kGrouped, 0.4, ""},
      {kTotal, 1023 / 1024.0, "1 KB"},
      {kKilobytes, 1024 / 1024.0, "1.00 KBS "},
      {kBytes, 1023, "1023 BS "},
      {kBytes, 1024, "1024 BS "},
      // Large values: past 2^32, and more digits than the pattern has places.
      {kTotal, 3000000000 / 1024.0, "2,929,688 KB"},
      {kBytes, 4294967296.0, "4294967296 BS "},
      {kGrouped, 4294967296.0, "4,294,967,296"},
      {kRate, 1099511627776.0 / 1024.0, "1,073,741,824.00 KB/s"},
      {kTotal, 1e18, "1,000,000,000,000,000,000 KB"},
      {kKilobytes, 1234567.891, "1234567.89 KBS "},
      // Halves go away from zero, as the value reads in decimal.
      {kTotal, 0.5, "1 KB"},
      {kTotal, 2.5, "3 KB"},
      {kBytes, 9815.5, "9816 BS "},
      {kRate, 0.125, "0.13 KB/s"},
      {kRate, 0.005, "0.01 KB/s"},
      {kRate, 1.005, "1.01 KB/s"},
      {kRate, 0.0049999, "0.00 KB/s"},
      {kTotal, 999.5, "1,000 KB"},
      {kRate, 999999.995, "1,000,000.00 KB/s"},
      {kGrouped, 0.5, "1"},
      // Negative values: a leading minus, unless nothing but zeros is shown.
      {kBytes, -5000, "-5000 BS "},
      {kTotal, -1234.4, "-1,234 KB"},
      {kRate, -2.5, "-2.50 KB/s"},
      {kGrouped, -1234, "-1,234"},
      {kBytes, -0.001, "0 BS "},
      {kRate, -0.004, "0.00 KB/s"},
      {kGrouped, -0.4, ""},
      {kTotal, -0.0, "0 KB"},
      // Other shapes of pattern.
      {"#.##", 5, "5."},
      {"#.##", 5.5, "5.5"},
      {"000", 7, "007"},
      {"(0) of 100", 3, "(3) of 100"},
      {"no number", 12, "no number"},
      {kTotal, std::numeric_limits<double>::quiet_NaN(), "0 KB"},
      {kRate, -std::numeric_limits<double>::infinity(), "0.00 KB/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern, ",", "."), c.expected)
        << "pattern \"" << c.pattern << "\", value " << c.value;
  }
}

TEST(FormatNumber, UsesTheLocaleSeparatorsAsGiven) {
  const struct {
    const char* thousands;
    const char* decimal;
    const char* expectedRate;
    const char* expectedGrouped;
  } locales[] = {
      {".", ",", "1.234.567,89 KB/s", "1.234.567"},
      {"\u202F", ",", "1\u202F234\u202F567,89 KB/s", "1\u202F234\u202F567"},
      {"'", ".", "1'234'567.89 KB/s", "1'234'567"},
      {" ", "\u066B", "1 234 567\u066B89 KB/s", "1 234 567"},
  };
  for (const auto& l : locales) {
    EXPECT_EQ(FormatNumber(1234567.891, kRate, l.thousands, l.decimal), l.expectedRate);
    EXPECT_EQ(FormatNumber(1234567, kGrouped, l.thousands, l.decimal), l.expectedGrouped);
    // Patterns without grouping never show the thousands separator.
    EXPECT_EQ(FormatNumber(1234567.891, kKilobytes, l.thousands, l.decimal),
              std::string("1234567") + l.decimal + "89 KBS ");
  }
}

}  // namespace
}  // namespace lintrel
