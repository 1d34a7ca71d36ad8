// SPDX-License-Identifier: MIT
#pragma once
#include "platform/platform.h"

namespace lintrel {

// The program's entry, once the platform is built. Returns the process's exit status.
int Main(Platform& platform);

}  // namespace lintrel
