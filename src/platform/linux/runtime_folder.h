// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace lintrel {

// What lives in the runtime folder: the single-instance lock and, beside it, the socket on which
// the copy that holds the lock hears later starts.
inline constexpr const char* kLockFileName = "QuenLintrel.lock";
inline constexpr const char* kShowSocketName = "QuenLintrel.socket";

// A folder that is this user's own and that no one else may enter: $XDG_RUNTIME_DIR when it is
// one, else /tmp/lintrel-<uid>, made for the purpose. Empty, with the reason in `why`, when the
// fallback exists and is not such a folder (another user may have made it first).
std::string PrivateRuntimeFolder(std::string& why);

}  // namespace lintrel
