// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel {

// The names the windows show: the product's, in captions, the tray tip and the about window, and
// the application's title, the caption of the exit question.
inline constexpr const char* kProductName = "Quen Lintrel";
inline constexpr const char* kAppTitle = "Lintrel";

}  // namespace lintrel
