#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/settings.h"
#include "platform/system.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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
};

const char* const kDefault = "(default)";

ProfileCase Read(const char* what, std::optional<std::string> before, std::string section,
                 std::string key, std::string expected) {
  return {what, std::move(before), false, std::move(section), std::move(key), kDefault, 145,
          std::move(expected), std::nullopt};
}

ProfileCase ReadInto(const char* what, std::string before, std::string key, uint32_t size,
                     std::string expected) {
  return {what, std::move(before), false, "General", std::move(key), kDefault, size,
          std::move(expected), std::nullopt};
}

ProfileCase ReadWithDefault(const char* what, std::string key, std::string defaultValue,
                            std::string expected) {
  return {what, "[General]\r\nBWTop=1\r\n", false, "General", std::move(key),
          std::move(defaultValue), 145, std::move(expected), std::nullopt};
}

ProfileCase Write(const char* what, std::optional<std::string> before, std::string section,
                  std::string key, std::string value, std::string expected,
                  std::optional<std::string> expectedOnWindows = std::nullopt) {
  return {what, std::move(before), true, std::move(section), std::move(key), std::move(value),
          0, std::move(expected), std::move(expectedOnWindows)};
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
      EXPECT_TRUE(profiles_->WriteString(c.section, c.key, c.value, file.string()));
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
    Read("a byte order mark is no part of the first section line",
         "\xEF\xBB\xBF[General]\nBWTop=1\n", "General", "BWTop", "1"),
};

TEST_F(ProfileFilesTest, LinuxWritesKeepTheFilesLayout) {
  int number = 0;
  for (const ProfileCase& c : kLinuxLayoutCases) {
    Run(c, folder_ / ("layout" + std::to_string(++number) + ".ini"));
  }
}

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no half-written file is left beside it";
}

TEST_F(ProfileFilesTest, AFileThatCannotBeReadIsNotReplaced) {
  // A folder where the file should be: it opens but does not read.
  const fs::path file = folder_ / "Lintrel.ini";
  fs::create_directories(file / "inside");
  EXPECT_FALSE(profiles_->WriteString("General", "BWTop", "1", file.string()));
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

#endif

}  // namespace
}  // namespace lintrel
