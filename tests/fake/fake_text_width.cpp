// SPDX-License-Identifier: MIT
#include "fake/fake_text_width.h"

#include <array>

namespace lintrel::fake {
namespace {

// Arial's advance widths in font units (2048 to the em), from " " (32) to "~" (126).
constexpr std::array<int, 95> kAdvances = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
constexpr int kUnitsPerEm = 2048;
constexpr int kWidest = 1933;  // "W"
constexpr int kTwipsPerPoint = 20;

}  // namespace

double ArialTextWidthTwips(std::string_view text, double points) {
  long units = 0;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    units += code >= 32 && code <= 126 ? kAdvances[code - 32] : kWidest;
  }
  return static_cast<double>(units) * points * kTwipsPerPoint / kUnitsPerEm;
}

}  // namespace lintrel::fake
