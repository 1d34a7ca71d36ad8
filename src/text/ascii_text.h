// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace lintrel {

// Names and words compared as Windows compares registry names, profile sections and keys, and
// the words "True" and "False": only the ASCII letters have a case. UTF-8's other bytes never
// stand for an ASCII letter, so they compare as they are.
// Inline, as the blanks below: a profile's reading asks them of every byte of a large file.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The blanks of a typed number or word and between a Windows command line's arguments: space
// and tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
std::string_view TrimBlanks(std::string_view text);

// The blanks the Windows profile calls drop around a section's name, a key and a value: space,
// tab, vertical tab and form feed (a line's end ends the line instead).
inline bool IsProfileBlank(char c) { return IsBlank(c) || c == '\v' || c == '\f'; }
std::string_view TrimProfileBlanks(std::string_view text);

}  // namespace lintrel
