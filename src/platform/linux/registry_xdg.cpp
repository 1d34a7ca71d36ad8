// SPDX-License-Identifier: MIT
// The machine-wide Run value on Linux: the autostart entry QuenLintrel.desktop. A command goes
// into the system's autostart folder (autostart/ of the first folder of $XDG_CONFIG_DIRS), made
// where it is missing; where that folder cannot be written, into the user's own
// ($XDG_CONFIG_HOME/autostart), which the desktops' start-up settings manage, and a line on
// standard error says so. The empty command removes the entry from both: an entry with no command
// is invalid, and one the desktop would ignore means nothing a missing one does not.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/system.h"
#include "text/ascii_text.h"
#include "text/cut_at_null.h"

namespace lintrel {

namespace {

constexpr long kFileNotFound = 2;
constexpr long kAccessDenied = 5;
constexpr long kInvalidHandle = 6;
constexpr long kWriteFault = 29;
constexpr long kInvalidParameter = 87;
constexpr long kDiskFull = 112;

constexpr const char* kEntryFile = "QuenLintrel.desktop";

long ErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    default:
      return kWriteFault;
  }
}

// An absolute folder without its trailing slashes ("" for the root), or nothing for a relative
// one, which does not count.
std::optional<std::string> AbsoluteFolder(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty() || folder.front() != '/') return std::nullopt;
  return std::string(folder == "/" ? "" : folder);
}

// The first absolute folder of $XDG_CONFIG_DIRS, else /etc/xdg.
std::string SystemAutostartFolder() {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = dirs ? dirs : "";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    if (const auto folder = AbsoluteFolder(list.substr(0, colon))) return *folder + "/autostart";
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return "/etc/xdg/autostart";
}

// $XDG_CONFIG_HOME when it is absolute, else ~/.config; nothing without a home to put it in.
std::optional<std::string> UserAutostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (const auto folder = AbsoluteFolder(config ? config : "")) return *folder + "/autostart";
  const char* home = std::getenv("HOME");
  if (const auto folder = AbsoluteFolder(home ? home : "")) return *folder + "/.config/autostart";
  return std::nullopt;
}

// Makes the folder and whichever of its parents are missing; 0, or the errno of the step that
// failed.
int MakeFolders(const std::string& folder, mode_t mode) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (const int error = MakeFolders(folder.substr(0, slash), mode)) return error;
  }
  return mkdir(folder.c_str(), mode) == 0 || errno == EEXIST ? 0 : errno;
}

// Errors that say this folder is not the user's to write, rather than that the write went wrong.
bool NotWritable(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The Run value's command names one program, inside double quotes when its path holds a blank.
std::string_view ProgramOfCommand(std::string_view command) {
  if (command.size() >= 2 && command.front() == '"' && command.back() == '"') {
    return command.substr(1, command.size() - 2);
  }
  return command;
}

// One argument of an Exec line: quoted when it holds a reserved character, with '"', '`', '$' and
// '\' escaped inside the quotes, and '%' doubled so that it is no field code. Whatever the path
// holds, it stays one argument naming one program.
std::string ExecArgument(std::string_view argument) {
  constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
  const bool quoted = argument.find_first_of(kReserved) != std::string_view::npos;
  std::string result = quoted ? "\"" : "";
  for (const char c : argument) {
    if (c == '%') {
      result += "%%";
      continue;
    }
    if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) result += '\\';
    result += c;
  }
  if (quoted) result += '"';
  return result;
}

// A desktop entry's string value escapes its backslashes and control characters once more.
std::string EntryValue(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '\\': result += "\\\\"; break;
      case '\n': result += "\\n"; break;
      case '\t': result += "\\t"; break;
      case '\r': result += "\\r"; break;
      default: result += c;
    }
  }
  return result;
}

std::string AutostartEntry(std::string_view command) {
  const std::string_view program = ProgramOfCommand(command);
  const std::string exec = program.empty() ? "" : EntryValue(ExecArgument(program));
  std::string entry = "[Desktop Entry]\nType=Application\nName=Quen Lintrel\n";
  entry += "Comment=Network bandwidth meter\n";
  entry += "Exec=" + exec + "\n";
  entry += "Icon=lintrel\nTerminal=false\n";
  return entry;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Written beside the entry and renamed over it, so that a reader never sees half an entry; 0 or
// the errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view content) {
  std::string temporary = path.substr(0, path.rfind('/') + 1) + "." + kEntryFile + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  // Every session's desktop reads the system entry, so everyone may read it.
  bool done = WriteAll(fd, content) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temporary.c_str(), path.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    return error;
  }
  return 0;
}

// The entry in the folder, made where it is missing; 0 or the errno of the step that failed.
int WriteEntry(const std::string& folder, mode_t folderMode, std::string_view content) {
  if (const int error = MakeFolders(folder, folderMode)) return error;
  return ReplaceFile(folder + "/" + kEntryFile, content);
}

// "<path>: <the system's reason>", a line's end for the user.
std::string Reason(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

class XdgAutostartRegistry : public Registry {
 public:
  // The Run key is always there, as on Windows; where its value goes is settled when it is set.
  long OpenKey(Key root, const std::string& subKey, uint32_t /*options*/, uint32_t access,
               Key* result) override {
    if (root != kLocalMachine || !EqualsIgnoringCase(subKey, kRunKey)) return kFileNotFound;
    // Values can only be set here: there is nothing else in this key to read.
    if ((access & kSetValue) == 0) return kAccessDenied;
    *result = nextKey_++;
    openKeys_.insert(*result);
    return 0;
  }

  long SetValue(Key key, const std::string& valueName, uint32_t /*reserved*/, uint32_t type,
                const uint8_t* data, uint32_t size) override {
    if (openKeys_.count(key) == 0) return kInvalidHandle;
    if (!EqualsIgnoringCase(valueName, kRunValueName)) return kFileNotFound;
    if (type != kString || (data == nullptr && size != 0)) return kInvalidParameter;
    const std::string command =
        CutAtNull(std::string_view(reinterpret_cast<const char*>(data), size));
    return command.empty() ? RemoveEntries() : Install(AutostartEntry(command));
  }

  long CloseKey(Key key) override { return openKeys_.erase(key) == 1 ? 0 : kInvalidHandle; }

  std::string LastWriteError() override { return lastWriteError_; }

 private:
  long Install(const std::string& entry) {
    lastWriteError_.clear();
    const std::string system = SystemAutostartFolder();
    const int error = WriteEntry(system, 0755, entry);
    if (error == 0) return 0;
    lastWriteError_ = Reason(system, error);
    const auto user = UserAutostartFolder();
    if (!NotWritable(error) || !user) return ErrorOf(error);
    // The XDG base directories' own folders are the user's alone.
    if (const int userError = WriteEntry(*user, 0700, entry)) {
      lastWriteError_ += "; " + Reason(*user, userError);
      return ErrorOf(userError);
    }
    std::fprintf(stderr,
                 "lintrel: %s; the autostart entry is written for this user alone: %s/%s\n",
                 lastWriteError_.c_str(), user->c_str(), kEntryFile);
    return 0;
  }

  // Whichever of the two entries is there goes; done when neither is left.
  long RemoveEntries() {
    lastWriteError_.clear();
    long result = 0;
    std::optional<std::string> folders[] = {SystemAutostartFolder(), UserAutostartFolder()};
    for (const auto& folder : folders) {
      if (!folder) continue;
      const std::string path = *folder + "/" + kEntryFile;
      if (unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) continue;
      const int error = errno;
      lastWriteError_ += (lastWriteError_.empty() ? "" : "; ") + Reason(path, error);
      result = ErrorOf(error);
    }
    return result;
  }

  std::string lastWriteError_;
  Key nextKey_ = 1;
  std::set<Key> openKeys_;
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() { return std::make_unique<XdgAutostartRegistry>(); }

}  // namespace lintrel
