// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

constexpr long kFileNotFound = 2;
constexpr long kAccessDenied = 5;

// A scratch system configuration folder, named first in $XDG_CONFIG_DIRS.
class XdgAutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lintrel-xdg-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = pattern;
    // Others may need to look in (the read-only case drops to another user).
    fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    autostart = base / "autostart";
    entry = autostart / "QuenLintrel.desktop";
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    if (old) oldConfigDirs = old;
    hadConfigDirs = old != nullptr;
    setenv("XDG_CONFIG_DIRS", (base.string() + ":/etc/xdg").c_str(), 1);
  }

  void TearDown() override {
    if (hadConfigDirs) {
      setenv("XDG_CONFIG_DIRS", oldConfigDirs.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_DIRS");
    }
    std::error_code ignored;
    fs::permissions(autostart, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(base, ignored);
  }

  bool Write(const std::string& command) {
    return WriteMachineValue(*registry, kRunKey, kRunValueName, command, Registry::kString);
  }

  std::string EntryText() {
    std::ifstream file(entry);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The value of one key of the entry, as the file writes it; "<none>" without such a line.
  std::string EntryLine(const std::string& key) {
    std::istringstream lines(EntryText());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "<none>";
  }

  fs::path base, autostart, entry;
  std::string oldConfigDirs;
  bool hadConfigDirs = false;
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
};

TEST_F(XdgAutostartTest, InstallWritesAnEntryThatRunsExactlyTheProgram) {
  ASSERT_TRUE(fs::create_directory(autostart));
  const struct {
    std::string command, exec;
  } cases[] = {
      {"/usr/local/bin/lintrel", "/usr/local/bin/lintrel"},
      {AutorunCommand("/opt/Quen Lintrel/", "lintrel"), R"("/opt/Quen Lintrel/lintrel")"},
      // Quotes, dollars, backquotes and backslashes cannot end the argument or start a command.
      {R"(/tmp/a"b/lintrel)", R"("/tmp/a\\"b/lintrel")"},
      {"/tmp/$(reboot)/lintrel", R"("/tmp/\\$(reboot)/lintrel")"},
      {"/tmp/`id`/lintrel", R"("/tmp/\\`id\\`/lintrel")"},
      {R"(/tmp/back\slash/lintrel)", R"("/tmp/back\\\\slash/lintrel")"},
      {AutorunCommand(R"(/tmp/x" ; rm -rf ~ ; ".../)", "lintrel"),
       R"("/tmp/x\\" ; rm -rf ~ ; \\".../lintrel")"},
      {"/tmp/100%/lintrel", "/tmp/100%%/lintrel"},
      {"/tmp/new\nline/lintrel", R"("/tmp/new\nline/lintrel")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(Write(c.command));

    EXPECT_EQ(EntryText().rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(EntryLine("Type"), "Application");
    EXPECT_EQ(EntryLine("Name"), "Quen Lintrel");
    EXPECT_EQ(EntryLine("Exec"), c.exec);
  }
  // Replaced in one step: no temporary file stays behind, and every session may read it.
  EXPECT_EQ(std::distance(fs::directory_iterator(autostart), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::status(entry).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(XdgAutostartTest, UninstallKeepsTheEntryWithAnEmptyCommand) {
  ASSERT_TRUE(fs::create_directory(autostart));

  EXPECT_TRUE(Write(""));  // an entry that never existed is made, empty
  EXPECT_EQ(EntryLine("Exec"), "");

  EXPECT_TRUE(Write("/usr/bin/lintrel"));
  EXPECT_TRUE(Write(""));
  EXPECT_EQ(EntryLine("Exec"), "");
  EXPECT_EQ(EntryLine("Name"), "Quen Lintrel");
}

TEST_F(XdgAutostartTest, TheFirstAbsoluteConfigurationFolderIsTheOneWritten) {
  ASSERT_TRUE(fs::create_directory(autostart));
  setenv("XDG_CONFIG_DIRS", ("relative/xdg:" + base.string() + "/:/etc/xdg").c_str(), 1);

  EXPECT_TRUE(Write("/usr/bin/lintrel"));

  EXPECT_EQ(EntryLine("Exec"), "/usr/bin/lintrel");
}

TEST_F(XdgAutostartTest, OnlyTheRunValueOfTheMachineKeyExists) {
  ASSERT_TRUE(fs::create_directory(autostart));
  Registry::Key key = 0;
  EXPECT_EQ(registry->OpenKey(0x80000001u, kRunKey, 0, Registry::kSetValue, &key), kFileNotFound);
  EXPECT_EQ(
      registry->OpenKey(Registry::kLocalMachine, "Software\\Other", 0, Registry::kSetValue, &key),
      kFileNotFound);

  ASSERT_EQ(registry->OpenKey(Registry::kLocalMachine, kRunKey, 0, Registry::kSetValue, &key), 0);
  const uint8_t text[] = "/usr/bin/other";
  EXPECT_NE(registry->SetValue(key, "Other", 0, Registry::kString, text, sizeof text), 0);
  EXPECT_NE(registry->SetValue(key, kRunValueName, 0, Registry::kDword, text, 4), 0);
  EXPECT_EQ(registry->CloseKey(key), 0);
  EXPECT_NE(registry->SetValue(key, kRunValueName, 0, Registry::kString, text, sizeof text), 0)
      << "a closed key still writes";
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(XdgAutostartTest, AMissingAutostartFolderIsNotMade) {
  Registry::Key key = 0;
  EXPECT_EQ(registry->OpenKey(Registry::kLocalMachine, kRunKey, 0, Registry::kSetValue, &key),
            kFileNotFound);
  EXPECT_EQ(registry->LastWriteError(), autostart.string() + ": No such file or directory");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(Write("/usr/bin/lintrel"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lintrel: the autorun value could not be written: " + autostart.string() +
                ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(autostart));
}

TEST_F(XdgAutostartTest, AFolderTheUserMayNotWriteRefusesTheOpen) {
  ASSERT_TRUE(fs::create_directory(autostart));
  fs::permissions(autostart, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
  // The superuser may write anywhere, so that case is seen as an ordinary user.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    Registry::Key key = 0;
    if (registry->OpenKey(Registry::kLocalMachine, kRunKey, 0, Registry::kSetValue, &key) !=
        kAccessDenied) {
      _exit(11);
    }
    if (registry->LastWriteError() != autostart.string() + ": Permission denied") _exit(13);
    _exit(Write("/usr/bin/lintrel") ? 12 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: could not become another user, 11: opened, 12: wrote, 13: another reason";
  EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
}  // namespace lintrel
