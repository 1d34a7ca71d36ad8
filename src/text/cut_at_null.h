// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace lintrel {

// The text before the first NUL character, or the whole text when it holds none.
std::string CutAtNull(std::string_view text);

}  // namespace lintrel
