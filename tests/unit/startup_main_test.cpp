// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/main.h"
#include "app/startup.h"
#include "fake/fake_platform.h"

namespace lintrel {
namespace {

class StartupTest : public testing::Test, public fake::FakePlatform {
 protected:
  int RunMain() { return Main(platform); }

  // The text of the one QuenLintrel value written, or nothing when none was.
  std::optional<std::string> WrittenRunValue() {
    if (registry.written.empty()) return std::nullopt;
    EXPECT_EQ(registry.written.size(), 1u);
    const auto& value = registry.written.front();
    EXPECT_EQ(value.subKey, kRunKey);
    EXPECT_EQ(value.valueName, "QuenLintrel");
    EXPECT_EQ(value.type, Registry::kString);
    EXPECT_FALSE(value.data.empty());
    EXPECT_EQ(value.data.back(), '\0');
    return std::string(value.data.begin(), value.data.end() - 1);
  }

};

TEST_F(StartupTest, OnlyTheExactSwitchAloneWritesTheRunValueAndEndsTheProgram) {
  const struct {
    const char* commandText;
    std::optional<std::string> written;  // none: an ordinary start
  } cases[] = {
      {"-installautorun", "C:\\Tools\\Lintrel.exe"},
      {"-uninstallautorun", ""},
      {"-INSTALLAUTORUN", std::nullopt},
      {"-InstallAutorun", std::nullopt},
      {"-installautorun now", std::nullopt},
      {"-installautorun ", std::nullopt},
      {" -uninstallautorun", std::nullopt},
      {"-uninstallautorun -installautorun", std::nullopt},
      {"/installautorun", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("command text '") + c.commandText + "'");
    registry = {};
    process.commandText = c.commandText;
    process.exitStatus.reset();
    process.copyChecks = 0;

    EXPECT_EQ(RunMain(), 0);

    EXPECT_EQ(WrittenRunValue(), c.written);
    EXPECT_TRUE(registry.openKeys.empty()) << "the Run key was left open";
    if (c.written) {
      EXPECT_EQ(process.exitStatus, 0);
      EXPECT_EQ(process.copyChecks, 0) << "a switch must not claim the single-instance test";
      EXPECT_EQ(registry.opened.front().root, Registry::kLocalMachine);
      EXPECT_EQ(registry.opened.front().access, Registry::kSetValue);
      EXPECT_TRUE(ui.forms.empty()) << "a switch showed a window";
      EXPECT_TRUE(ui.questions.empty());
    } else {
      EXPECT_TRUE(registry.opened.empty());
      EXPECT_FALSE(process.exitStatus.has_value());
      EXPECT_EQ(process.copyChecks, 1);
    }
  }
}

TEST_F(StartupTest, ASwitchThatCannotWriteEndsWithStatusOneAndSaysWhereAndWhyOnStandardError) {
  const struct {
    long refusal;
    const char* serviceText;  // what the service tells; empty: only the code, as on Windows
    const char* said;
  } cases[] = {
      {5, "", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\QuenLintrel: "
              "error 5 (access denied)"},
      {2, "", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\QuenLintrel: "
              "error 2 (not found)"},
      {5, "/etc/xdg/autostart: Permission denied", "/etc/xdg/autostart: Permission denied"},
  };
  for (const auto& c : cases) {
    for (const char* commandText : {"-installautorun", "-uninstallautorun"}) {
      SCOPED_TRACE(commandText);
      registry = {};
      registry.openResult = c.refusal;
      registry.writeError = c.serviceText;
      process.commandText = commandText;
      testing::internal::CaptureStderr();

      EXPECT_EQ(RunMain(), 1);

      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                std::string("lintrel: the autorun value could not be written: ") + c.said + "\n");
      EXPECT_EQ(process.exitStatus, 1);
      EXPECT_EQ(registry.opened.size(), 1u);
      EXPECT_TRUE(registry.written.empty());
      EXPECT_TRUE(ui.questions.empty());
    }
  }
}

TEST_F(StartupTest, AFailedWriteIntoTheOpenKeyEndsWithStatusOneAndClosesTheKey) {
  registry.setResult = 5;
  process.commandText = "-installautorun";
  testing::internal::CaptureStderr();

  EXPECT_EQ(RunMain(), 1);

  EXPECT_NE(testing::internal::GetCapturedStderr().find("error 5"), std::string::npos);
  EXPECT_EQ(process.exitStatus, 1);
  EXPECT_TRUE(registry.written.empty());
  EXPECT_TRUE(registry.openKeys.empty());
}

TEST_F(StartupTest, ASecondCopyEndsAtOnceAndLoadsNothing) {
  process.claim = CopyClaim::kAnotherCopy;

  EXPECT_EQ(RunMain(), 0);

  EXPECT_TRUE(registry.opened.empty());
  EXPECT_TRUE(interfaceTable.calls.empty());
  EXPECT_TRUE(ui.forms.empty());
  EXPECT_TRUE(notifyIcon.calls.empty());
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_FALSE(process.exitStatus.has_value());
}

TEST_F(StartupTest, TheSwitchesStillWriteWhileACopyRuns) {
  process.claim = CopyClaim::kAnotherCopy;
  for (const auto& [commandText, written] :
       {std::pair{"-installautorun", "C:\\Tools\\Lintrel.exe"}, {"-uninstallautorun", ""}}) {
    registry = {};
    process.commandText = commandText;

    EXPECT_EQ(RunMain(), 0);

    EXPECT_EQ(WrittenRunValue(), written);
    EXPECT_EQ(process.exitStatus, 0);
  }
}

TEST_F(StartupTest, TheInstalledCommandIsBuiltOnTheSettledFolder) {
  const struct {
    std::string folder;
    char separator;
    std::string programName, command;
  } cases[] = {
      {"C:\\", '\\', "Lintrel.exe", "C:\\Lintrel.exe"},
      {"C:\\Tools\\", '\\', "Lintrel.exe", "C:\\Tools\\Lintrel.exe"},
      {"C:\\Program Files\\Lintrel", '\\', "Lintrel.exe",
       "\"C:\\Program Files\\Lintrel\\Lintrel.exe\""},
      {"/usr/local/bin", '/', "lintrel", "/usr/local/bin/lintrel"},
      {"/", '/', "lintrel", "/lintrel"},
  };
  process.commandText = "-installautorun";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    registry = {};
    process.folder = c.folder;
    process.separator = c.separator;
    process.programName = c.programName;

    RunMain();

    EXPECT_EQ(WrittenRunValue(), c.command);
  }
}

}  // namespace
}  // namespace lintrel
