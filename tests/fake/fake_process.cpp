// SPDX-License-Identifier: MIT
#include "fake/fake_process.h"

namespace lintrel::fake {

bool FakeProcess::AnotherCopyRunning() {
  ++copyChecks;
  return anotherCopy;
}

void FakeProcess::Exit(int status) {
  ++exitCalls;
  exitStatus = status;
}

}  // namespace lintrel::fake
