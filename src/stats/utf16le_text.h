// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintrel {

// UTF-16 little-endian text as the interface table holds it (wszName), to and from UTF-8.
// Unpaired surrogates and malformed UTF-8 become U+FFFD; NUL units are kept as NUL characters.

// The given number of code units starting at `units` (2 bytes each), as UTF-8.
std::string Utf8FromUtf16Le(const uint8_t* units, size_t count);

// Writes `text` into a field of `fieldUnits` code units and fills the rest with NULs. A
// character that no longer fits whole is left out, with everything after it.
void WriteUtf16Le(std::string_view text, uint8_t* field, size_t fieldUnits);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace lintrel
