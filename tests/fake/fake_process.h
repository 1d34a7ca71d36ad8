// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "platform/process.h"

namespace lintrel::fake {

// The running program as a test sets it up. Exit only records the status and returns.
class FakeProcess : public Process {
 public:
  std::string ProgramFolder() override { return folder; }
  char PathSeparator() override { return separator; }
  std::string AutorunProgramName() override { return programName; }
  std::string CommandLineText() override { return commandText; }
  CopyClaim ClaimSingleCopy(std::string& why) override;
  void Exit(int status) override;

  std::string folder = "C:\\Tools";
  char separator = '\\';
  std::string programName = "Lintrel.exe";
  std::string commandText;
  CopyClaim claim = CopyClaim::kClaimed;
  std::string refusal;  // the reason given with kRefused

  int copyChecks = 0;
  std::optional<int> exitStatus;
  int exitCalls = 0;
};

}  // namespace lintrel::fake
