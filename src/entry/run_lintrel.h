// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel {

// Builds the real platform and runs Main on it; the process's exit status. argc and argv are the
// program's own (the desktop takes its options out of them).
int RunLintrel(int& argc, char** argv);

}  // namespace lintrel
