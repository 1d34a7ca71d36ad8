// SPDX-License-Identifier: MIT
#include "fake/fake_process.h"

namespace lintrel::fake {

CopyClaim FakeProcess::ClaimSingleCopy(std::string& why) {
  ++copyChecks;
  if (claim == CopyClaim::kRefused) why = refusal;
  return claim;
}

void FakeProcess::Exit(int status) {
  ++exitCalls;
  exitStatus = status;
}

}  // namespace lintrel::fake
