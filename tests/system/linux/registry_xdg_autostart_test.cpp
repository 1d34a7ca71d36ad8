// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/startup.h"
#include "platform/system.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

constexpr long kFileNotFound = 2;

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
    for (const char* name : {"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "HOME"}) {
      if (const char* value = std::getenv(name)) oldEnvironment[name] = value;
    }
    setenv("XDG_CONFIG_DIRS", (base.string() + ":/etc/xdg").c_str(), 1);
    // The user's own entry stays inside the scratch folder too.
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  }

  void TearDown() override {
    for (const char* name : {"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "HOME"}) {
      const auto old = oldEnvironment.find(name);
      if (old != oldEnvironment.end()) {
        setenv(name, old->second.c_str(), 1);
      } else {
        unsetenv(name);
      }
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

  // Gives the whole tree to the user that WriteAsOrdinaryUser becomes.
  static void ChangeOwner(const fs::path& tree, uid_t user) {
    ASSERT_EQ(lchown(tree.c_str(), user, user), 0);
    for (const auto& inside : fs::recursive_directory_iterator(tree)) {
      ASSERT_EQ(lchown(inside.path().c_str(), user, user), 0);
    }
  }

  // Writes the value in a child process, as user 65534 when the test runs as the superuser:
  // whether it was written, and what it said on standard error.
  std::pair<bool, std::string> WriteAsOrdinaryUser(const std::string& command) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      dup2(pipeEnds[1], STDERR_FILENO);
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
                             setuid(65534) != 0)) {
        _exit(10);
      }
      _exit(Write(command) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
      return {false, "the child could not run as another user: " + said};
    }
    return {WEXITSTATUS(status) == 0, said};
  }

  fs::path base, autostart, entry;
  std::map<std::string, std::string> oldEnvironment;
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

// As on Windows, the key's and the value's names are the same whatever the case of their letters.
TEST_F(XdgAutostartTest, TheRunKeyAndValueAreFoundWhateverTheirLettersCase) {
  ASSERT_TRUE(fs::create_directory(autostart));
  Registry::Key key = 0;
  ASSERT_EQ(registry->OpenKey(Registry::kLocalMachine,
                              "SOFTWARE\\microsoft\\Windows\\currentversion\\RUN", 0,
                              Registry::kSetValue, &key),
            0);
  const uint8_t text[] = "/usr/bin/lintrel";
  EXPECT_EQ(registry->SetValue(key, "quenlintrel", 0, Registry::kString, text, sizeof text), 0);
  EXPECT_EQ(registry->CloseKey(key), 0);
  EXPECT_EQ(EntryLine("Exec"), "/usr/bin/lintrel");
}

// How a folder stands before a case: missing (its parent writable), missing under a parent the
// user may not write, there, or there and not the user's to write.
enum class Folder { Missing, Unmakable, Writable, ReadOnly };

struct AutostartCase {
  const char* what;
  Folder system, user;
  bool systemEntry, userEntry;  // the entries there before
  std::string command;          // the value written; empty for -uninstallautorun
  bool written;
  bool systemEntryAfter, userEntryAfter;
  std::string said;  // standard error, "{system}" and "{user}" standing for the two folders
};

// Each case as an ordinary user (the superuser may write anywhere): the user's own entry lies
// under $XDG_CONFIG_HOME, or under ~/.config where that is relative.
TEST_F(XdgAutostartTest, EachFolderAndEntryGiveWhereTheValueGoesAndWhatIsSaid) {
  const std::string kFailed = "lintrel: the autorun value could not be written: ";
  const std::string kUserAlone = "; the autostart entry is written for this user alone: ";
  const AutostartCase cases[] = {
      {"install: the system entry", Folder::Writable, Folder::Writable, false, false,
       "/usr/bin/lintrel", true, true, false, ""},
      {"install: a missing system folder is made with its parents", Folder::Missing,
       Folder::Missing, false, false, "/usr/bin/lintrel", true, true, false, ""},
      {"install: a system folder the user may not write gives the user's own entry, said so",
       Folder::ReadOnly, Folder::Writable, false, false, "/usr/bin/lintrel", true, false, true,
       "lintrel: {system}: Permission denied" + kUserAlone + "{user}/QuenLintrel.desktop\n"},
      {"install: a system folder that cannot be made gives the user's own, its folder made",
       Folder::Unmakable, Folder::Missing, false, false, "/usr/bin/lintrel", true, false, true,
       "lintrel: {system}: Permission denied" + kUserAlone + "{user}/QuenLintrel.desktop\n"},
      {"install: neither folder may be written, and both reasons are said", Folder::ReadOnly,
       Folder::ReadOnly, false, false, "/usr/bin/lintrel", false, false, false,
       kFailed + "{system}: Permission denied; {user}: Permission denied\n"},
      {"uninstall: the system entry goes", Folder::Writable, Folder::Writable, true, false, "",
       true, false, false, ""},
      {"uninstall: the user's own entry goes", Folder::ReadOnly, Folder::Writable, false, true, "",
       true, false, false, ""},
      {"uninstall: both entries go", Folder::Writable, Folder::Writable, true, true, "", true,
       false, false, ""},
      {"uninstall: no entry and no folders is done, and makes nothing", Folder::Missing,
       Folder::Missing, false, false, "", true, false, false, ""},
      {"uninstall: a system entry the user may not remove refuses; the user's own goes",
       Folder::ReadOnly, Folder::Writable, true, true, "", false, true, false,
       kFailed + "{system}/QuenLintrel.desktop: Permission denied\n"},
  };
  for (const bool underHome : {false, true}) {
    for (const AutostartCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (underHome ? ", under ~/.config" : ""));
      const fs::path scratch = base / "case";
      const fs::path system = scratch / "xdg" / "autostart";
      const fs::path user = underHome ? scratch / "home" / ".config" / "autostart"
                                      : scratch / "config" / "autostart";
      setenv("XDG_CONFIG_DIRS", (scratch / "xdg").c_str(), 1);
      setenv("XDG_CONFIG_HOME", underHome ? "relative/config" : (scratch / "config").c_str(), 1);
      setenv("HOME", (scratch / "home").c_str(), 1);
      fs::create_directories(scratch / "home");
      const auto lay = [](const fs::path& folder, Folder state, bool withEntry) {
        if (state == Folder::Missing) return;
        fs::create_directories(state == Folder::Unmakable ? folder.parent_path() : folder);
        if (withEntry) std::ofstream(folder / "QuenLintrel.desktop") << "[Desktop Entry]\n";
      };
      lay(system, c.system, c.systemEntry);
      lay(user, c.user, c.userEntry);
      if (geteuid() == 0) ChangeOwner(scratch, 65534);
      for (const auto& [folder, state] : {std::pair{system, c.system}, std::pair{user, c.user}}) {
        if (state == Folder::ReadOnly || state == Folder::Unmakable) {
          fs::permissions(state == Folder::ReadOnly ? folder : folder.parent_path(),
                          fs::perms::owner_write, fs::perm_options::remove);
        }
      }

      const auto [written, said] = WriteAsOrdinaryUser(c.command);

      std::string wanted = c.said;
      for (const auto& [name, folder] :
           {std::pair{"{system}", system}, std::pair{"{user}", user}}) {
        for (size_t at; (at = wanted.find(name)) != std::string::npos;) {
          wanted.replace(at, std::strlen(name), folder.string());
        }
      }
      EXPECT_EQ(written, c.written);
      EXPECT_EQ(said, wanted);
      for (const auto& [folder, there] :
           {std::pair{system, c.systemEntryAfter}, std::pair{user, c.userEntryAfter}}) {
        const fs::path entryFile = folder / "QuenLintrel.desktop";
        EXPECT_EQ(fs::exists(entryFile), there) << entryFile;
        if (there && !c.command.empty()) {
          entry = entryFile;
          EXPECT_EQ(EntryLine("Exec"), c.command);
        }
      }
      if (c.command.empty() && c.system == Folder::Missing) {
        EXPECT_FALSE(fs::exists(system)) << "an uninstall made the system folder";
      }
      if (c.userEntryAfter && c.user == Folder::Missing) {
        EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all)
            << "the user's folders are the user's alone";
      }
      std::error_code ignored;
      for (const auto& inside : fs::recursive_directory_iterator(scratch, ignored)) {
        fs::permissions(inside.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
      fs::remove_all(scratch);
    }
  }
}

}  // namespace
}  // namespace lintrel
