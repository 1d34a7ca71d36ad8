// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/system.h"

namespace lintrel {
namespace {

TEST(Win32Process, AClaimantAfterTheFirstSeesACopyRunning) {
  const auto first = MakeSystemProcess(0, nullptr);
  const auto second = MakeSystemProcess(0, nullptr);
  std::string why;

  EXPECT_EQ(first->ClaimSingleCopy(why), CopyClaim::kClaimed);
  EXPECT_EQ(first->ClaimSingleCopy(why), CopyClaim::kClaimed)
      << "the claiming copy lost its own claim";
  EXPECT_EQ(second->ClaimSingleCopy(why), CopyClaim::kAnotherCopy);
}

TEST(Win32Process, TheProgramFolderHoldsTheRunningProgram) {
  const auto process = MakeSystemProcess(0, nullptr);
  const std::string folder = process->ProgramFolder();

  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(folder[1], ':');
  const DWORD attributes = GetFileAttributesA((folder + "\\lintrel_system_tests.exe").c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
  EXPECT_EQ(process->PathSeparator(), '\\');
  EXPECT_EQ(process->AutorunProgramName(), "Lintrel.exe");
}

}  // namespace
}  // namespace lintrel
