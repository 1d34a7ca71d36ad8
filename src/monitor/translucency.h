// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/ui.h"

namespace lintrel {

inline constexpr int16_t kTranslucentAlpha = 120;

// Results of the two layered-window operations.
inline constexpr int32_t kLayeredDone = 0;
inline constexpr int32_t kLayeredBadAlpha = 1;
inline constexpr int32_t kLayeredFailed = 2;

// Makes the whole window translucent at alpha (0 invisible .. 255 opaque).
int32_t ApplyTranslucency(Ui& ui, WindowHandle window, int16_t alpha);
// Makes the window an ordinary opaque one again.
int32_t RemoveTranslucency(Ui& ui, WindowHandle window);
// Keeps the window above every ordinary window, in its place and size.
void SetTopMost(Ui& ui, Form& window);

}  // namespace lintrel
