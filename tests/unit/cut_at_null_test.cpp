// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "text/cut_at_null.h"

namespace lintrel {
namespace {

TEST(CutAtNull, CutsBeforeTheFirstNulOrKeepsTheWholeText) {
  using namespace std::string_literals;
  const struct {
    std::string text, expected;
  } cases[] = {
      {"Ethernet\0"s, "Ethernet"},
      {"Ethernet "s, "Ethernet "},
      {"a\0b\0"s, "a"},
      {"\0rest"s, ""},
      {""s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutAtNull(c.text), c.expected);
}

}  // namespace
}  // namespace lintrel
