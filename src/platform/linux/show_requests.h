// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace lintrel {

// The copies of one user meet at a unix socket in the private runtime folder: the copy that
// holds the single-instance lock listens on it, a later start connects, which is the
// request.

// A listening, non-blocking socket for the copy that holds the lock (any socket file left there
// by a copy that died is replaced); -1 when it cannot be made.
int OpenShowRequestSocket(const std::string& runtimeFolder);
// Takes every request that waits on the listening socket; true when there was one.
bool TakeShowRequests(int listening);
// Asks the copy listening in that folder to show itself; false when none could be reached.
bool SendShowRequest(const std::string& runtimeFolder);

}  // namespace lintrel
