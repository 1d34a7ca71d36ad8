// SPDX-License-Identifier: MIT
#include "text/ascii_text.h"

#include <algorithm>

namespace lintrel {
namespace {

template <typename Blank>
std::string_view Trim(std::string_view text, Blank isBlank) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view TrimBlanks(std::string_view text) { return Trim(text, IsBlank); }

std::string_view TrimProfileBlanks(std::string_view text) { return Trim(text, IsProfileBlank); }

}  // namespace lintrel
