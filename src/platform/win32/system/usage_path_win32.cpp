// SPDX-License-Identifier: MIT
#include "platform/system.h"

namespace lintrel {

// Beside Lintrel.ini, as the program keeps its settings.
std::string UsageStorePath(const std::string& appPath) { return appPath + "usage.sqlite"; }

}  // namespace lintrel
