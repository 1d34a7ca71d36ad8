// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

namespace lintrel::fake {

// The width in twips of a one-line text in Arial (regular) at the given point size, from the
// font's advance widths, unhinted, as at any DPI. Characters outside printable ASCII count as
// wide as "W", so that a test using them errs towards "does not fit".
double ArialTextWidthTwips(std::string_view text, double points);

}  // namespace lintrel::fake
