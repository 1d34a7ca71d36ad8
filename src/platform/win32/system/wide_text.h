// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace lintrel::win32 {

// The core speaks UTF-8; the W calls of Windows speak UTF-16. Invalid input becomes U+FFFD
// rather than failing, so a stray byte never loses the rest of a text.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace lintrel::win32
