// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace lintrel {

// The single-instance claim: this copy now holds it, for as long as it runs; another copy of
// this user's holds it; or there is no place where the claim can be held safely.
enum class CopyClaim { kClaimed, kAnotherCopy, kRefused };

// The running program itself.
class Process {
 public:
  virtual ~Process() = default;
  // The folder the program's file lies in, as the system writes it (with or without a final
  // separator).
  virtual std::string ProgramFolder() = 0;
  // The separator that ends a folder in a path ('\\' on Windows, '/' elsewhere).
  virtual char PathSeparator() = 0;
  // The file name the autorun command starts ("Lintrel.exe" on Windows, "lintrel" elsewhere).
  virtual std::string AutorunProgramName() = 0;
  // The command-line text after the program's own name.
  virtual std::string CommandLineText() = 0;
  // Whether another copy of this program already runs for this user; kClaimed when this copy
  // may run, and holds the claim from now on. kRefused puts the reason in `why`.
  virtual CopyClaim ClaimSingleCopy(std::string& why) = 0;
  // Ends the process at once with the given status. The real ones never return; the fake records it.
  virtual void Exit(int status) = 0;
};

}  // namespace lintrel
