// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/system.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

#include "system/linux/scoped_variable.h"
#endif

namespace lintrel {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// One profile-file case on a real file: the file's text before, one read or one write, and
// what must come of it. Windows writes every line it touches with CR LF; our Linux code keeps
// the file's own line ending (LF for a new file). Where the two differ the case says so.
struct ProfileCase {
  const char* what;
  std::optional<std::string> before;  // none: there is no file
  bool write = false;
  std::string section, key;
  std::string value;         // written; or the default of a read
  uint32_t size = 145;       // read buffer
  std::string expected;      // read: the value; write: the whole file after it
  std::optional<std::string> expectedOnWindows;  // none: the same as expected
  std::vector<ProfileEntry> batch;  // written in one call instead of key and value
};

const char* const kDefault = "(default)";

ProfileCase Read(const char* what, std::optional<std::string> before, std::string section,
                 std::string key, std::string expected) {
  return {what, std::move(before), false, std::move(section), std::move(key), kDefault, 145,
          std::move(expected), std::nullopt, {}};
}

ProfileCase ReadInto(const char* what, std::string before, std::string key, uint32_t size,
                     std::string expected) {
  return {what, std::move(before), false, "General", std::move(key), kDefault, size,
          std::move(expected), std::nullopt, {}};
}

ProfileCase ReadWithDefault(const char* what, std::string key, std::string defaultValue,
                            std::string expected) {
  return {what, "[General]\r\nBWTop=1\r\n", false, "General", std::move(key),
          std::move(defaultValue), 145, std::move(expected), std::nullopt, {}};
}

ProfileCase Write(const char* what, std::optional<std::string> before, std::string section,
                  std::string key, std::string value, std::string expected,
                  std::optional<std::string> expectedOnWindows = std::nullopt) {
  return {what, std::move(before), true, std::move(section), std::move(key), std::move(value),
          0, std::move(expected), std::move(expectedOnWindows), {}};
}

ProfileCase Batch(const char* what, std::optional<std::string> before,
                  std::vector<ProfileEntry> batch, std::string expected,
                  std::optional<std::string> expectedOnWindows = std::nullopt) {
  return {what, std::move(before), true, "General", "", "", 0, std::move(expected),
          std::move(expectedOnWindows), std::move(batch)};
}

const std::string kLongValue(200, 'v');

const ProfileCase kCases[] = {
    // Reading.
    Read("a missing file gives the default", std::nullopt, "General", "BWTop", kDefault),
    Read("a missing section gives the default", "[Other]\r\nBWTop=1\r\n", "General", "BWTop",
         kDefault),
    Read("a missing key gives the default", "[General]\r\nBWLeft=1\r\n", "General", "BWTop",
         kDefault),
    Read("a key before every section belongs to none", "BWTop=1\r\n[General]\r\n", "General",
         "BWTop", kDefault),
    Read("a key of another section is not taken", "[General]\r\n[Other]\r\nBWTop=1\r\n",
         "General", "BWTop", kDefault),
    Read("an empty value is a value", "[General]\r\nBWTop=\r\n", "General", "BWTop", ""),
    Read("section and key names match ignoring case", "[gEnErAl]\r\nbwtop=2400\r\n", "General",
         "BWTOP", "2400"),
    Read("blanks around key and value do not count", "[General]\r\n  BWTop \t=  2400 \t\r\n",
         "General", "BWTop", "2400"),
    Read("blanks inside a value stay", "[General]\r\nName=a  b\r\n", "General", "Name", "a  b"),
    Read("blanks around a section name do not count", "  [ General ]  \r\nBWTop=7\r\n",
         "General", "BWTop", "7"),
    Read("only the first = parts key and value", "[General]\r\nName=a=b\r\n", "General", "Name",
         "a=b"),
    Read("enclosing double quotes are dropped", "[General]\r\nName=\" a b \"\r\n", "General",
         "Name", " a b "),
    Read("enclosing single quotes are dropped", "[General]\r\nName='a b'\r\n", "General", "Name",
         "a b"),
    Read("only one pair of quotes is dropped", "[General]\r\nName=\"\"x\"\"\r\n", "General",
         "Name", "\"x\""),
    Read("quotes that do not pair stay", "[General]\r\nName=\"x'\r\n", "General", "Name",
         "\"x'"),
    Read("a lone quote stays", "[General]\r\nName=\"\r\n", "General", "Name", "\""),
    Read("CR LF lines read", "[General]\r\nBWTop=2400\r\nBWLeft=15\r\n", "General", "BWLeft",
         "15"),
    Read("LF lines read", "[General]\nBWTop=2400\nBWLeft=15\n", "General", "BWLeft", "15"),
    Read("the last line may lack its line ending", "[General]\r\nBWTop=2400", "General", "BWTop",
         "2400"),
    Read("text after a section's closing bracket does not count",
         "[General] ; window\r\nBWTop=1\r\n", "General", "BWTop", "1"),
    Read("a section line without its closing bracket is no section",
         "[General\r\nBWTop=1\r\n", "General", "BWTop", kDefault),
    Read("a line without = is no key", "[General]\r\nBWTop\r\n", "General", "BWTop",
         kDefault),
    Read("a value has no comment in it", "[General]\r\nBWTop=1 ; top\r\n", "General",
         "BWTop", "1 ; top"),
    Read("a lone CR ends a line too", "[General]\r\nBWTop=1\rBWLeft=2\r\n", "General",
         "BWLeft", "2"),
    Read("a comment line is no key", "[General]\r\n;BWTop=1\r\nBWTop=2\r\n", "General", "BWTop",
         "2"),
    Read("the first of two equal keys counts", "[General]\r\nBWTop=1\r\nbwtop=2\r\n", "General",
         "BWTop", "1"),
    ReadInto("a value is cut to the buffer's size less one", "[General]\r\nLong=" + kLongValue +
             "\r\n", "Long", 145, std::string(144, 'v')),
    ReadInto("a value that fits is whole", "[General]\r\nLong=" + kLongValue + "\r\n", "Long",
             201, kLongValue),
    ReadInto("a one-character buffer holds just the end", "[General]\r\nBWTop=2400\r\n", "BWTop",
             1, ""),
    ReadWithDefault("a default loses its trailing blanks", "Missing", "abc  ", "abc"),
    ReadWithDefault("an empty default gives the empty text", "Missing", "", ""),

    // Writing.
    Write("a write makes a missing file", std::nullopt, "General", "BWTop", "2400",
          "[General]\nBWTop=2400\n", "[General]\r\nBWTop=2400\r\n"),
    Write("a write replaces the value in place",
          "[General]\r\nBWTop=1\r\nBWLeft=2\r\n", "General", "BWTop", "2400",
          "[General]\r\nBWTop=2400\r\nBWLeft=2\r\n"),
    Write("a write finds section and key ignoring case and keeps their letters",
          "[general]\r\nbwtop=1\r\nBWLeft=2\r\n", "General", "BWTop", "2400",
          "[general]\r\nbwtop=2400\r\nBWLeft=2\r\n"),
    Write("a replaced line loses its blanks", "[General]\r\n  BWTop = 1  \r\n", "General",
          "BWTop", "2400", "[General]\r\nBWTop=2400\r\n"),
    Write("a write may empty a value", "[General]\r\nBWTop=1\r\n", "General", "BWTop", "",
          "[General]\r\nBWTop=\r\n"),
    Write("a write adds the key at the end of its section",
          "[General]\r\nBWTop=1\r\n[Other]\r\nx=1\r\n", "General", "BWLeft", "5",
          "[General]\r\nBWTop=1\r\nBWLeft=5\r\n[Other]\r\nx=1\r\n"),
    Write("a new key follows a comment that ends its section",
          "[General]\r\nBWTop=1\r\n; end\r\n[Other]\r\nx=1\r\n", "General", "BWLeft", "5",
          "[General]\r\nBWTop=1\r\n; end\r\nBWLeft=5\r\n[Other]\r\nx=1\r\n"),
    Write("a write adds the section at the end of the file", "[Other]\r\nx=1\r\n", "General",
          "BWTop", "1", "[Other]\r\nx=1\r\n[General]\r\nBWTop=1\r\n"),
    Write("comments and other lines stay on a write",
          "; Lintrel\r\n[General]\r\n; where the window stood\r\nBWTop=1\r\nlonely\r\n"
          "[Other]\r\nx=1\r\n",
          "General", "BWTop", "2",
          "; Lintrel\r\n[General]\r\n; where the window stood\r\nBWTop=2\r\nlonely\r\n"
          "[Other]\r\nx=1\r\n"),
    Write("a file without a final line ending gets the key on a line of its own",
          "[General]\r\nBWTop=1", "General", "BWLeft", "2",
          "[General]\r\nBWTop=1\r\nBWLeft=2\r\n"),
    Write("a new section after a last line without its line ending",
          "[Other]\r\nx=1", "General", "BWTop", "1",
          "[Other]\r\nx=1\r\n[General]\r\nBWTop=1\r\n"),
    Write("a file of LF lines", "[General]\nBWTop=1\n", "General", "BWLeft", "2",
          "[General]\nBWTop=1\nBWLeft=2\n", "[General]\r\nBWTop=1\r\nBWLeft=2\r\n"),
    Write("an empty file gets the section", "", "General", "BWTop", "1",
          "[General]\nBWTop=1\n", "[General]\r\nBWTop=1\r\n"),

    // Writing several keys of a section at once: the same as one write after the other.
    Batch("a batch makes a missing file with its keys in their order", std::nullopt,
          {{"BWTop", "2400"}, {"BWLeft", "15"}, {"ConnectionIndex", "-1"}, {"Transparent", "True"}},
          "[General]\nBWTop=2400\nBWLeft=15\nConnectionIndex=-1\nTransparent=True\n",
          "[General]\r\nBWTop=2400\r\nBWLeft=15\r\nConnectionIndex=-1\r\nTransparent=True\r\n"),
    Batch("a batch replaces keys in place and adds the others to the end of their section",
          "[general]\r\nbwleft=1\r\nOther=x\r\n[Next]\r\ny=2\r\n",
          {{"BWTop", "5"}, {"BWLeft", "6"}},
          "[general]\r\nbwleft=6\r\nOther=x\r\nBWTop=5\r\n[Next]\r\ny=2\r\n"),
    Batch("a key twice in a batch keeps the later value", "[General]\r\nBWTop=1\r\n",
          {{"BWTop", "2"}, {"bwtop", "3"}}, "[General]\r\nBWTop=3\r\n"),
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else shown += c;
  }
  return shown;
}

// A fresh folder of the test's own in the system's temporary folder, removed afterwards.
class ProfileFilesTest : public ::testing::Test {
 protected:
  void Run(const ProfileCase& c, const fs::path& file) {
    if (c.before) WriteFile(file, *c.before);
    SCOPED_TRACE(c.what);
    if (c.write) {
      EXPECT_TRUE(c.batch.empty()
                      ? profiles_->WriteString(c.section, c.key, c.value, file.string())
                      : profiles_->WriteStrings(c.section, c.batch, file.string()));
      const std::string& expected = kOnWindows && c.expectedOnWindows ? *c.expectedOnWindows
                                                                      : c.expected;
      EXPECT_EQ(Shown(ReadFile(file)), Shown(expected));
    } else {
      std::string buffer(c.size + 8, '#');
      const uint32_t length =
          profiles_->GetString(c.section, c.key, c.value, buffer.data(), c.size, file.string());
      EXPECT_EQ(buffer.substr(0, buffer.find('\0')), c.expected);
      EXPECT_EQ(length, c.expected.size());
      EXPECT_EQ(buffer.find('\0'), c.expected.size()) << "the value ends in a NUL";
      EXPECT_EQ(fs::exists(file), c.before.has_value()) << "a read makes no file";
    }
  }

  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("lintrel-profile-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
  std::unique_ptr<ProfileFiles> profiles_ = MakeSystemProfileFiles();
};


TEST_F(ProfileFilesTest, ReadsAndWritesAsTheWindowsProfileCallsDo) {
  int number = 0;
  for (const ProfileCase& c : kCases) {
    Run(c, folder_ / ("case" + std::to_string(++number) + ".ini"));
  }
}

class FixedLocale : public Locale {
 public:
  std::string ThousandsSeparator() override { return ","; }
  std::string DecimalSeparator() override { return "."; }
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }
};

TEST_F(ProfileFilesTest, SettingsReadBackWhatTheyWroteAtMost144Characters) {
  FixedLocale locale;
  Settings settings(*profiles_, locale, (folder_ / "Lintrel.ini").string());
  settings.WriteIniValue("General", "BWTop", "2400");
  settings.WriteIniValue("General", "Long", kLongValue);
  EXPECT_EQ(settings.ReadIniValue("General", "BWTop"), "2400");
  EXPECT_EQ(settings.ReadIniValue("General", "Long"), std::string(144, 'v'));
  EXPECT_EQ(settings.ReadIniValue("General", "Missing"), "");
}

TEST_F(ProfileFilesTest, AReadOfSeveralKeysGivesWhatAReadOfEachGives) {
  const fs::path file = folder_ / "Lintrel.ini";
  WriteFile(file, "[General]\r\nBWTop=2400\r\nLong=" + kLongValue + "\r\n");
  const std::vector<std::string> keys = {"BWTop", "Long", "Missing"};
  std::vector<std::string> one;
  for (const std::string& key : keys) {
    char buffer[145];
    one.emplace_back(buffer, profiles_->GetString("General", key, "", buffer, 145, file.string()));
  }
  EXPECT_EQ(one, (std::vector<std::string>{"2400", std::string(144, 'v'), ""}));
  EXPECT_EQ(profiles_->GetStrings("General", keys, 145, file.string()), one);
}

#ifdef _WIN32

TEST_F(ProfileFilesTest, TheSettingsFileLiesBesideTheProgram) {
  EXPECT_EQ(profiles_->SettingsFilePath("C:\\Programs\\Lintrel\\"),
            "C:\\Programs\\Lintrel\\Lintrel.ini");
}

#else

// Where the Windows calls write the whole file anew, dropping blank lines and the blanks of
// every line, our code leaves every line it does not change as it was.
const ProfileCase kLinuxLayoutCases[] = {
    Write("blank lines stay where they are",
          "\n; Lintrel\n\n[General]\nBWTop=1\n\n\n[Other]\nx=1\n\n", "General", "BWTop", "2",
          "\n; Lintrel\n\n[General]\nBWTop=2\n\n\n[Other]\nx=1\n\n"),
    Write("a new key goes before the blank lines that end its section",
          "[General]\nBWTop=1\n\n[Other]\nx=1\n", "General", "BWLeft", "5",
          "[General]\nBWTop=1\nBWLeft=5\n\n[Other]\nx=1\n"),
    Write("a new key in a section of only blank lines follows its header",
          "[General]\n\n[Other]\n", "General", "BWTop", "5", "[General]\nBWTop=5\n\n[Other]\n"),
    Write("a new section follows the blank lines at the end", "[Other]\nx=1\n\n", "General",
          "BWTop", "5", "[Other]\nx=1\n\n[General]\nBWTop=5\n"),
    Write("the blanks of other lines stay", "[General]\n  BWTop = 1  \n\tBWLeft\t=\t2\n",
          "General", "BWTop", "3", "[General]\nBWTop=3\n\tBWLeft\t=\t2\n"),
    Write("lines of one file may end differently", "[General]\r\nBWTop=1\nBWLeft=2\r\n",
          "General", "BWTop", "3", "[General]\r\nBWTop=3\nBWLeft=2\r\n"),
    Write("a byte order mark stays first", "\xEF\xBB\xBF[General]\nBWTop=1\n", "General",
          "BWTop", "2", "\xEF\xBB\xBF[General]\nBWTop=2\n"),
    // Were the new line to end as the file's first line does (a lone CR), that CR and the LF of
    // the blank line after it would read as one CR LF, and the blank line would be gone.
    Write("a new key ends as the line before it, never merging with the next line's ending",
          "[S]\rx=1\n\n[T]\r", "S", "k", "v", "[S]\rx=1\nk=v\n\n[T]\r"),
    Read("a byte order mark is no part of the first section line",
         "\xEF\xBB\xBF[General]\nBWTop=1\n", "General", "BWTop", "1"),
};

TEST_F(ProfileFilesTest, LinuxWritesKeepTheFilesLayout) {
  int number = 0;
  for (const ProfileCase& c : kLinuxLayoutCases) {
    Run(c, folder_ / ("layout" + std::to_string(++number) + ".ini"));
  }
}

using test::ScopedVariable;

std::string AccountHome() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_dir : "";
}

TEST_F(ProfileFilesTest, TheSettingsFileLiesInTheUsersConfigurationFolder) {
  const struct {
    const char *configHome, *home;
    std::string expected;
  } cases[] = {
      {"/srv/cfg", "/home/ann", "/srv/cfg/Lintrel/Lintrel.ini"},
      {nullptr, "/home/ann", "/home/ann/.config/Lintrel/Lintrel.ini"},
      {"", "/home/ann", "/home/ann/.config/Lintrel/Lintrel.ini"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/Lintrel/Lintrel.ini"},
      {nullptr, nullptr, AccountHome() + "/.config/Lintrel/Lintrel.ini"},
      {nullptr, "", AccountHome() + "/.config/Lintrel/Lintrel.ini"},
  };
  for (const auto& c : cases) {
    ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(profiles_->SettingsFilePath("/opt/lintrel/"), c.expected)
        << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

TEST_F(ProfileFilesTest, TheFirstWriteMakesTheFolderAndAReadDoesNot) {
  const fs::path file = folder_ / "config" / "Lintrel" / "Lintrel.ini";
  char buffer[16];
  EXPECT_EQ(profiles_->GetString("General", "BWTop", "", buffer, sizeof buffer, file.string()), 0u);
  EXPECT_FALSE(fs::exists(folder_ / "config"));

  EXPECT_TRUE(profiles_->WriteString("General", "BWTop", "2400", file.string()));
  EXPECT_EQ(ReadFile(file), "[General]\nBWTop=2400\n");
  EXPECT_EQ(fs::status(folder_ / "config").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  const fs::path file = folder_ / "Lintrel.ini";
  const std::string before = "[General]\nBWTop=1\n";
  WriteFile(file, before);

  // A file-size limit fails the write part-way, as a full disk would. Root may write anywhere,
  // so this is the failure every test run can make.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = profiles_->WriteString("General", "Long", kLongValue, file.string());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);

  EXPECT_FALSE(written);
  EXPECT_EQ(profiles_->LastWriteError(), file.string() + ": File too large");
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no half-written file is left beside it";
}

TEST_F(ProfileFilesTest, AFileThatCannotBeReadIsNotReplaced) {
  // A folder where the file should be: it opens but does not read.
  const fs::path file = folder_ / "Lintrel.ini";
  fs::create_directories(file / "inside");
  EXPECT_FALSE(profiles_->WriteString("General", "BWTop", "1", file.string()));
  EXPECT_EQ(profiles_->LastWriteError(), file.string() + ": not a regular file");
  EXPECT_TRUE(fs::exists(file / "inside"));
}

TEST_F(ProfileFilesTest, AWriteKeepsTheFilesModeAndALinkToIt) {
  const fs::path kept = folder_ / "dotfiles" / "Lintrel.ini";
  const fs::path file = folder_ / "Lintrel.ini";
  fs::create_directories(kept.parent_path());
  WriteFile(kept, "[General]\nBWTop=1\n");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  fs::create_symlink(kept, file);

  EXPECT_TRUE(profiles_->WriteString("General", "BWTop", "2", file.string()));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(ReadFile(kept), "[General]\nBWTop=2\n");
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ProfileFilesTest, AWriteThroughALinkToAFileStillToBeMadeKeepsTheLink) {
  const fs::path kept = folder_ / "dotfiles" / "Lintrel.ini";
  const fs::path file = folder_ / "Lintrel.ini";
  fs::create_symlink(kept, file);

  EXPECT_TRUE(profiles_->WriteString("General", "BWTop", "2", file.string()))
      << profiles_->LastWriteError();
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), kept);
  EXPECT_EQ(ReadFile(kept), "[General]\nBWTop=2\n");
}

TEST_F(ProfileFilesTest, TheKeysAfter63MebibytesOfEmptyLinesReadAndWrite) {
  const fs::path file = folder_ / "Lintrel.ini";
  const std::string empty(size_t{63} << 20, '\n');
  WriteFile(file, empty + "[General]\nBWTop=100\nBWLeft=200\n");

  const std::vector<std::string> read =
      profiles_->GetStrings("General", {"BWTop", "BWLeft", "Transparent"}, 145, file.string());
  EXPECT_EQ(read, (std::vector<std::string>{"100", "200", ""}));
  EXPECT_TRUE(profiles_->WriteStrings("General", {{"BWTop", "5"}, {"Transparent", "True"}},
                                      file.string()));
  char left[16];
  profiles_->GetString("General", "BWLeft", "", left, sizeof left, file.string());
  EXPECT_STREQ(left, "200");
  const std::string written = ReadFile(file);
  EXPECT_TRUE(written.starts_with(empty));
  EXPECT_EQ(written.substr(empty.size()), "[General]\nBWTop=5\nBWLeft=200\nTransparent=True\n");
}

// Two copies of the program, each saving its settings while the other does.
TEST_F(ProfileFilesTest, TwoCopiesSavingAtOnceBothSave) {
  const fs::path file = folder_ / "Lintrel.ini";
  constexpr int kSaves = 300;
  std::fflush(nullptr);  // the children must not write the test's buffered output again
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      int failed = 0;
      for (int save = 0; save < kSaves; ++save) {
        const std::string number = std::to_string(save);
        if (!profiles_->WriteStrings("General", {{"BWTop", number}, {"BWLeft", number}},
                                     file.string())) {
          if (failed++ == 0) std::cerr << profiles_->LastWriteError() << "\n";
        }
      }
      _exit(failed == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed (above: why)";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no temporary file is left beside the settings file";
}

// How a file or folder stands: enough to tell that nothing replaced, changed or took it.
struct Standing {
  ino_t inode;
  uid_t owner;
  mode_t mode;
  std::string content;  // a regular file's bytes, a link's target
  bool operator==(const Standing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Standing& standing) {
  return out << "inode " << standing.inode << ", owner " << standing.owner << ", mode " << std::oct
             << standing.mode << std::dec << ", \"" << Shown(standing.content) << "\"";
}

// Everything under `folder`, by path.
std::map<std::string, Standing> Everything(const fs::path& folder) {
  std::map<std::string, Standing> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    std::string content;
    if (S_ISREG(info.st_mode) && info.st_size < 4096) content = ReadFile(entry.path());
    if (S_ISLNK(info.st_mode)) content = fs::read_symlink(entry.path()).string();
    found[entry.path().string()] = {info.st_ino, info.st_uid, info.st_mode, content};
  }
  return found;
}

constexpr uid_t kOtherUser = 65534;  // nobody

void GiveAway(const fs::path& path) { ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0); }

TEST_F(ProfileFilesTest, NothingIsWrittenWhereTheUserMayNotWrite) {
  const std::string before = "[General]\nBWTop=1\n";
  const struct {
    const char* what;
    bool givesAway;  // makes something another user's, which only root can
    std::function<fs::path(const fs::path& folder)> setUp;  // gives the settings file's name
    const char* refused;  // in the folder: what the write names as its reason's place
    const char* why;
  } cases[] = {
      {"a file whose mode forbids writing", false,
       [&](const fs::path& folder) {
         WriteFile(folder / "Lintrel.ini", before);
         fs::permissions(folder / "Lintrel.ini", fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read);
         return folder / "Lintrel.ini";
       },
       "Lintrel.ini", "marked read-only"},
      {"a file of another user", true,
       [&](const fs::path& folder) {
         WriteFile(folder / "Lintrel.ini", before);
         GiveAway(folder / "Lintrel.ini");
         return folder / "Lintrel.ini";
       },
       "Lintrel.ini", "a file of another user"},
      {"a link to a file of another user", true,
       [&](const fs::path& folder) {
         fs::create_directories(folder / "dotfiles");
         WriteFile(folder / "dotfiles" / "Lintrel.ini", before);
         GiveAway(folder / "dotfiles" / "Lintrel.ini");
         fs::create_symlink(folder / "dotfiles" / "Lintrel.ini", folder / "Lintrel.ini");
         return folder / "Lintrel.ini";
       },
       "dotfiles/Lintrel.ini", "a file of another user"},
      {"no file yet, in a folder of another user", true,
       [&](const fs::path& folder) {
         fs::create_directories(folder / "Lintrel");
         GiveAway(folder / "Lintrel");
         return folder / "Lintrel" / "Lintrel.ini";
       },
       "Lintrel", "a folder of another user"},
      // Another user could have put anything there, a link to /etc/passwd among others.
      {"a folder on the way that others may change", false,
       [&](const fs::path& folder) {
         fs::create_directories(folder / "open");
         fs::permissions(folder / "open", fs::perms::all);
         WriteFile(folder / "open" / "Lintrel.ini", before);
         return folder / "open" / "Lintrel.ini";
       },
       "open", "a folder others may change"},
      // Root with that user's environment, as sudo -E runs it: the link leads to a file of
      // root's own, which the user it came from could not have written.
      {"another user's link to a file of the running user's", true,
       [&](const fs::path& folder) {
         WriteFile(folder / "mine.ini", before);
         fs::create_symlink(folder / "mine.ini", folder / "Lintrel.ini");
         GiveAway(folder / "Lintrel.ini");
         return folder / "Lintrel.ini";
       },
       "mine.ini", "a file that nobody, whose settings these are, may not write"},
      {"no settings folder yet, in a folder of another user", true,
       [&](const fs::path& folder) {
         fs::create_directories(folder / "config");
         GiveAway(folder / "config");
         return folder / "config" / "Lintrel" / "Lintrel.ini";
       },
       "config", "a folder of another user"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.givesAway && geteuid() != 0) {
      std::cout << "skipped, as only root can give files away: " << c.what << "\n";
      continue;
    }
    const fs::path folder = folder_ / ("case" + std::to_string(++number));
    fs::create_directories(folder);
    const fs::path file = c.setUp(folder);
    const auto standing = Everything(folder);

    EXPECT_FALSE(profiles_->WriteString("General", "BWTop", "2", file.string()));
    // A link is followed: the file it leads to is named, by its own path.
    const fs::path refused = fs::is_symlink(file) ? fs::canonical(file) : folder / c.refused;
    EXPECT_EQ(profiles_->LastWriteError(), refused.string() + ": " + c.why);
    EXPECT_FALSE(profiles_->WriteStrings("General", {{"BWTop", "2"}, {"BWLeft", "3"}},
                                         file.string()));
    EXPECT_EQ(Everything(folder), standing);
  }
}

TEST_F(ProfileFilesTest, OnlyARegularFileOfAtMost64MebibytesIsRead) {
  constexpr uintmax_t kLargest = uintmax_t{64} << 20;
  const std::string start = "[General]\nBWTop=1\n";
  const struct {
    const char* what;
    std::function<void(const fs::path& file)> make;
    const char* read;  // what a read of BWTop gives
  } cases[] = {
      // Its open would wait for a writer for ever.
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       kDefault},
      // It never ends: the read would take every byte of memory.
      {"a link to /dev/zero",
       [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, kDefault},
      {"a file one byte over 64 MiB",
       [&](const fs::path& file) {
         WriteFile(file, start);
         fs::resize_file(file, kLargest + 1);
       },
       kDefault},
      {"a file of 64 MiB",
       [&](const fs::path& file) {
         WriteFile(file, start);
         fs::resize_file(file, kLargest);
       },
       "1"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = folder_ / ("case" + std::to_string(++number));
    fs::create_directories(folder);
    const fs::path file = folder / "Lintrel.ini";
    c.make(file);
    const auto standing = Everything(folder);

    // A read that hangs ends the test binary here rather than the whole run.
    alarm(20);
    char buffer[32];
    profiles_->GetString("General", "BWTop", kDefault, buffer, sizeof buffer, file.string());
    alarm(0);
    EXPECT_STREQ(buffer, c.read);
    if (c.read == kDefault) {
      EXPECT_FALSE(profiles_->WriteString("General", "BWTop", "2", file.string()));
      EXPECT_EQ(Everything(folder), standing);
    }
  }
}

TEST_F(ProfileFilesTest, ABatchReachesTheFileInOneReplacement) {
  const fs::path file = folder_ / "Lintrel.ini";
  WriteFile(file, "[General]\nBWTop=1\n");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);

  EXPECT_TRUE(profiles_->WriteStrings(
      "General",
      {{"BWTop", "2400"}, {"BWLeft", "15"}, {"ConnectionIndex", "2"}, {"Transparent", "True"}},
      file.string()));

  int replacements = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if ((event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "Lintrel.ini") {
        ++replacements;
      }
      at += static_cast<ssize_t>(sizeof *event + event->len);
    }
  }
  close(watch);
  EXPECT_EQ(replacements, 1);
  EXPECT_EQ(ReadFile(file),
            "[General]\nBWTop=2400\nBWLeft=15\nConnectionIndex=2\nTransparent=True\n");
}

TEST_F(ProfileFilesTest, SavesKilledAtAnyMomentLeaveAWholeFileAndNoPileOfTemporaries) {
  const fs::path file = folder_ / "Lintrel.ini";
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> microseconds(0, 4000);
  size_t mostLeftBeside = 0;
  for (int round = 0; round < 200; ++round) {
    std::fflush(nullptr);  // the child must not write the test's buffered output again
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Both keys of one save carry the same number: a file that mixes two saves shows it.
      for (int save = 0;; ++save) {
        const std::string number = std::to_string(round * 100000 + save);
        profiles_->WriteStrings("General", {{"BWTop", number}, {"BWLeft", number}}, file.string());
      }
    }
    usleep(static_cast<useconds_t>(microseconds(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    char top[32], left[32];
    profiles_->GetString("General", "BWTop", "", top, sizeof top, file.string());
    profiles_->GetString("General", "BWLeft", "", left, sizeof left, file.string());
    ASSERT_STREQ(top, left) << "round " << round;
    const size_t beside =
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()) -
        (fs::exists(file) ? 1 : 0);
    mostLeftBeside = std::max(mostLeftBeside, beside);
  }
  EXPECT_LE(mostLeftBeside, 1u) << "temporary files left beside the settings file";

  EXPECT_TRUE(profiles_->WriteString("General", "BWTop", "1", file.string()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "the next save clears away what a killed one left";
}

#endif

}  // namespace
}  // namespace lintrel
