// SPDX-License-Identifier: MIT
// The machine-wide Run value on Linux: the system autostart entry QuenLintrel.desktop in the first
// folder of $XDG_CONFIG_DIRS, under autostart/. Its Exec line is the value's command.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "platform/registry.h"
#include "platform/system.h"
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

// Registry names match ignoring the case of ASCII letters, as on Windows.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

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

// The first absolute folder of $XDG_CONFIG_DIRS (relative ones do not count), else /etc/xdg.
std::string SystemAutostartFolder() {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string_view list = dirs ? dirs : "";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    std::string_view folder = list.substr(0, colon);
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (!folder.empty() && folder.front() == '/') {
      return std::string(folder == "/" ? "" : folder) + "/autostart";
    }
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return "/etc/xdg/autostart";
}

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

// "<path>: <the system's reason>" for the user, and the error's code.
long Refusal(std::string& why, const std::string& path, int error) {
  why = path + ": " + std::strerror(error);
  return ErrorOf(error);
}

// Written beside the entry and renamed over it, so that a reader never sees half an entry.
long ReplaceFile(const std::string& folder, const std::string& name, std::string_view content,
                 std::string& why) {
  std::string temporary = folder + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Refusal(why, folder + "/" + name, errno);
  // Every session's desktop reads the system entry, so everyone may read it.
  bool done = WriteAll(fd, content) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    return Refusal(why, folder + "/" + name, error);
  }
  return 0;
}

class XdgAutostartRegistry : public Registry {
 public:
  long OpenKey(Key root, const std::string& subKey, uint32_t /*options*/, uint32_t access,
               Key* result) override {
    if (root != kLocalMachine || !SameName(subKey, kRunKey)) return kFileNotFound;
    // Values can only be set here: there is nothing else in this key to read.
    if ((access & kSetValue) == 0) return kAccessDenied;
    const std::string folder = SystemAutostartFolder();
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) return Refusal(lastWriteError_, folder, errno);
    if (!S_ISDIR(status.st_mode)) return Refusal(lastWriteError_, folder, ENOTDIR);
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      return Refusal(lastWriteError_, folder, errno);
    }
    *result = nextKey_++;
    openKeys_[*result] = folder;
    return 0;
  }

  long SetValue(Key key, const std::string& valueName, uint32_t /*reserved*/, uint32_t type,
                const uint8_t* data, uint32_t size) override {
    const auto open = openKeys_.find(key);
    if (open == openKeys_.end()) return kInvalidHandle;
    if (!SameName(valueName, kRunValueName)) return kFileNotFound;
    if (type != kString || (data == nullptr && size != 0)) return kInvalidParameter;
    const std::string command =
        CutAtNull(std::string_view(reinterpret_cast<const char*>(data), size));
    return ReplaceFile(open->second, kEntryFile, AutostartEntry(command), lastWriteError_);
  }

  long CloseKey(Key key) override { return openKeys_.erase(key) == 1 ? 0 : kInvalidHandle; }

  std::string LastWriteError() override { return lastWriteError_; }

 private:
  std::string lastWriteError_;
  Key nextKey_ = 1;
  std::map<Key, std::string> openKeys_;  // the autostart folder each open key stands for
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() { return std::make_unique<XdgAutostartRegistry>(); }

}  // namespace lintrel
