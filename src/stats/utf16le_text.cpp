// SPDX-License-Identifier: MIT
#include "stats/utf16le_text.h"

#include <cstring>

namespace lintrel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

uint16_t UnitAt(const uint8_t* units, size_t i) {
  return static_cast<uint16_t>(units[2 * i] | units[2 * i + 1] << 8);
}

// Whether every unit is below 0x80: no high byte set, and no low byte with its top bit set.
bool AllAscii(const uint8_t* units, size_t count) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint64_t four;
    std::memcpy(&four, units + 2 * i, sizeof four);
    seen |= four;
  }
  uint8_t bytes[8];
  std::memcpy(bytes, &seen, sizeof bytes);
  uint8_t lows = bytes[0] | bytes[2] | bytes[4] | bytes[6];
  uint8_t highs = bytes[1] | bytes[3] | bytes[5] | bytes[7];
  for (; i < count; ++i) {
    lows |= units[2 * i];
    highs |= units[2 * i + 1];
  }
  return (lows & 0x80) == 0 && highs == 0;
}

// How many units come before the NULs that pad the text to its field: a name is a few units of
// a field of 256, and readings convert every row's name.
size_t UnitsBeforePadding(const uint8_t* units, size_t count) {
  for (uint64_t four = 0; count >= 4; count -= 4) {
    std::memcpy(&four, units + 2 * (count - 4), sizeof four);
    if (four != 0) break;
  }
  while (count > 0 && (units[2 * count - 2] | units[2 * count - 1]) == 0) --count;
  return count;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one character of UTF-8 at text[*at] and moves *at past it. A malformed sequence
// (bad lead byte, missing continuation, overlong form, surrogate, beyond U+10FFFF) yields U+FFFD
// and consumes one byte, so the next character is found again.
char32_t NextUtf8(std::string_view text, size_t* at) {
  const auto lead = static_cast<unsigned char>(text[*at]);
  size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    ++*at;
    return kReplacement;
  }
  if (*at + length > text.size()) {
    ++*at;
    return kReplacement;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[*at + i]);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return kReplacement;
    }
    c = c << 6 | (next & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++*at;
    return kReplacement;
  }
  *at += length;
  return c;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) AppendUtf8(out, NextUtf8(text, &at));
  return out;
}

std::string Utf8FromUtf16Le(const uint8_t* units, size_t count) {
  // The padding NULs stay, one byte each, as every other unit below 0x80 does.
  const size_t text = UnitsBeforePadding(units, count);
  // Names are nearly always ASCII: such a name takes one byte a unit.
  if (AllAscii(units, text)) {
    std::string out(count, '\0');
    char* to = out.data();
    for (size_t i = 0; i < text; ++i) to[i] = static_cast<char>(units[2 * i]);
    return out;
  }
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < text; ++i) {
    const char32_t unit = UnitAt(units, i);
    if (IsHighSurrogate(unit) && i + 1 < text && IsLowSurrogate(UnitAt(units, i + 1))) {
      const char32_t low = UnitAt(units, ++i);
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  out.append(count - text, '\0');
  return out;
}

void WriteUtf16Le(std::string_view text, uint8_t* field, size_t fieldUnits) {
  std::memset(field, 0, fieldUnits * 2);
  size_t written = 0;
  auto put = [&](char32_t unit) {
    field[2 * written] = static_cast<uint8_t>(unit);
    field[2 * written + 1] = static_cast<uint8_t>(unit >> 8);
    ++written;
  };
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextUtf8(text, &at);
    if (c < 0x10000) {
      if (written + 1 > fieldUnits) return;
      put(c);
    } else {
      if (written + 2 > fieldUnits) return;
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
}

}  // namespace lintrel
