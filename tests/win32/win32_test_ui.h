// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>

#include "platform/ui.h"

namespace lintrel {

// gtest prints a colour that differs from the one expected as its three parts.
void PrintTo(const Rgb& colour, std::ostream* out);

namespace win32::test {

inline constexpr Rgb kTeal{0, 192, 192};

// The desktop ui of the test program, made once as the program makes its own.
Ui& TheUi();

// A picture whose every pixel tells where it is: red `step` times x, green `step` times y, blue
// the tag, so that a copy that is shifted or scaled wrongly shows.
std::shared_ptr<const Picture> Pattern(int width, int height, uint32_t step, uint8_t tag);

// Lets the windows draw and Wine hand their pictures to the display.
void Settle();

}  // namespace win32::test
}  // namespace lintrel
