// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stats/utf16le_text.h"

namespace lintrel {
namespace {

std::vector<uint8_t> Units(std::initializer_list<uint16_t> units) {
  std::vector<uint8_t> bytes;
  for (uint16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

std::string Utf8Of(const std::vector<uint8_t>& bytes) {
  return Utf8FromUtf16Le(bytes.data(), bytes.size() / 2);
}

TEST(Utf8FromUtf16Le, DecodesPairsKeepsNulsAndReplacesLoneSurrogates) {
  const struct {
    std::vector<uint8_t> units;
    std::string text;
  } cases[] = {
      {Units({'e', 't', 'h', 0, 0}), std::string("eth\0\0", 5)},
      {Units({0xE9, 0x20AC}), "\xC3\xA9\xE2\x82\xAC"},
      {Units({0xD83D, 0xDCF6}), "\xF0\x9F\x93\xB6"},
      {Units({0xD83D, 'a'}), "\xEF\xBF\xBD" "a"},
      {Units({0xDCF6, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {Units({'a', 0xD83D}), "a\xEF\xBF\xBD"},
      // Non-ASCII among the first four units, after them, and with only its high byte set.
      {Units({'a', 'b', 'c', 0xE9, 'd'}), "abc\xC3\xA9" "d"},
      {Units({'a', 'b', 'c', 'd', 0x80}), "abcd\xC2\x80"},
      {Units({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x141}), "abcdefg\xC5\x81"},
      {Units({0x141, 'b', 'c', 'd'}), "\xC5\x81" "bcd"},
      // Padding of several words, text after a NUL, a field of NULs only, text in its last unit.
      {Units({'e', 't', 'h', 0, 0, 0, 0, 0, 0, 0, 0}), std::string("eth\0\0\0\0\0\0\0\0", 11)},
      {Units({0xE9, 0, 0, 0, 0, 0, 0, 0, 0}), std::string("\xC3\xA9\0\0\0\0\0\0\0\0", 10)},
      {Units({'a', 0, 'b', 0, 0, 0, 0, 0, 0}), std::string("a\0b\0\0\0\0\0\0", 9)},
      {Units({0, 0, 0, 0, 0, 0, 0, 0}), std::string(8, '\0')},
      {Units({0, 0, 0, 0, 0, 0, 0, 'z'}), std::string("\0\0\0\0\0\0\0z", 8)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Of(c.units), c.text);
}

TEST(WriteUtf16Le, EncodesPadsWithNulsAndStopsBeforeACharacterThatDoesNotFit) {
  const struct {
    std::string text;
    size_t fieldUnits;
    std::vector<uint8_t> field;
  } cases[] = {
      {"lo", 4, Units({'l', 'o', 0, 0})},
      {"\xC3\xA9\xE2\x82\xAC", 2, Units({0xE9, 0x20AC})},
      {"a\xF0\x9F\x93\xB6", 3, Units({'a', 0xD83D, 0xDCF6})},
      {"a\xF0\x9F\x93\xB6", 2, Units({'a', 0})},
      {"abc", 2, Units({'a', 'b'})},
      // Malformed UTF-8: a stray continuation byte, a cut sequence, an overlong form, a surrogate.
      {"\x80z", 2, Units({0xFFFD, 'z'})},
      {"\xE2\x82", 2, Units({0xFFFD, 0xFFFD})},
      {"\xC0\xAF", 2, Units({0xFFFD, 0xFFFD})},
      {"\xED\xA0\x80", 3, Units({0xFFFD, 0xFFFD, 0xFFFD})},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> field(c.fieldUnits * 2, 0xEE);
    WriteUtf16Le(c.text, field.data(), c.fieldUnits);
    EXPECT_EQ(field, c.field) << c.text;
  }
}

}  // namespace
}  // namespace lintrel
