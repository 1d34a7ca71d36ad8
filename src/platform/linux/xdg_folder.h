// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace lintrel {

// A base folder of the XDG rules: the variable's value when it is an absolute path (a relative
// one is not taken), else `underHome` (".config", ".local/share") in the user's home; empty
// when there is no home to be found.
std::string XdgBaseFolder(const char* variable, const char* underHome);

}  // namespace lintrel
