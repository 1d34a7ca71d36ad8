// SPDX-License-Identifier: MIT
#include "platform/linux/profile_file.h"
#include "platform/linux/xdg_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace lintrel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// One line of the file: where its text and its line ending lie.
struct Line {
  size_t begin = 0;  // first character
  size_t end = 0;    // past the text, before its line ending
  size_t next = 0;   // past the line ending: where the next line begins
};

// A UTF-8 byte order mark that some editors put first is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines end in LF, CR LF or, as the Windows calls also take it, a lone CR.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t begin = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (begin < text.size()) {
    Line line;
    line.begin = begin;
    line.end = std::min(text.find_first_of("\r\n", begin), text.size());
    line.next = line.end;
    if (line.next < text.size() && text[line.next] == '\r') ++line.next;
    if (line.next < text.size() && text[line.next] == '\n') ++line.next;
    lines.push_back(line);
    begin = line.next;
  }
  return lines;
}

std::string_view TextOf(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.end - line.begin);
}

// The name of a section line ("[General]", up to its last "]"), or none for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

struct Entry {
  std::string_view key, value;
};

// The key and value of a key=value line, or none for a line without "=".
std::optional<Entry> KeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Entry{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

// Where one section's lines lie in the file: its header and the lines up to the next header.
struct SectionLines {
  size_t header = 0;
  size_t pastLast = 0;
};

std::optional<SectionLines> FindSection(std::string_view text, const std::vector<Line>& lines,
                                        std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(TextOf(text, lines[i]));
    if (!name || !SameName(*name, section)) continue;
    SectionLines found{i, i + 1};
    while (found.pastLast < lines.size()) {
      const Line& line = lines[found.pastLast];
      if (SectionName(TextOf(text, line))) break;
      ++found.pastLast;
    }
    return found;
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(std::string_view text, const std::vector<Line>& lines,
                              const SectionLines& section, std::string_view key) {
  for (size_t i = section.header + 1; i < section.pastLast; ++i) {
    const auto entry = KeyValue(TextOf(text, lines[i]));
    if (entry && SameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

// New lines follow the file's own line ending (its first one); a new file gets the Linux one.
std::string_view LineEnding(std::string_view text, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (line.next > line.end) return text.substr(line.end, line.next - line.end);
  }
  return "\n";
}

bool IsBlankLine(std::string_view text, const Line& line) {
  return TrimBlanks(TextOf(text, line)).empty();
}

// The value of the key in the first section of that name, or none.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const auto found = FindSection(text, lines, section);
  if (!found) return std::nullopt;
  const auto line = FindKey(text, lines, *found, key);
  if (!line) return std::nullopt;
  const Line& where = lines[*line];
  return std::string(Unquoted(KeyValue(TextOf(text, where))->value));
}

// The whole file text with the key set to the value.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string_view ending = LineEnding(text, lines);
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::string result;

  const auto found = FindSection(text, lines, section);
  if (!found) {
    result = text;
    if (!lines.empty() && lines.back().next == lines.back().end) result += ending;
    result += "[" + std::string(section) + "]";
    result += ending;
    result += entry;
    result += ending;
    return result;
  }

  // The key keeps the letters it has in the file, as the Windows call keeps them.
  if (const auto line = FindKey(text, lines, *found, key)) {
    result = text.substr(0, lines[*line].begin);
    result += KeyValue(TextOf(text, lines[*line]))->key;
    result += "=";
    result += value;
    result += text.substr(lines[*line].end);
    return result;
  }

  // After the section's last line that is not blank, so that a blank line that parts it from
  // the next section keeps doing so.
  size_t last = found->pastLast - 1;
  while (last > found->header && IsBlankLine(text, lines[last])) --last;
  // The new line ends as the one it follows. The file's first ending could be a lone CR, which
  // the LF of a blank line after it would join into one CR LF, losing that blank line.
  const Line& after = lines[last];
  const std::string_view afterEnding = text.substr(after.end, after.next - after.end);
  result = text.substr(0, after.next);
  if (afterEnding.empty()) result += ending;  // the file's last line had no line ending
  result += entry;
  result += afterEnding.empty() ? ending : afterEnding;
  result += text.substr(after.next);
  return result;
}

enum class ReadResult { kRead, kMissing, kFailed };

// A failed step's reason for the user, "<path>: <why>"; false, as the step's result.
bool Refuse(std::string& why, const std::string& path, const std::string& reason) {
  why = path + ": " + reason;
  return false;
}

bool RefuseWithErrno(std::string& why, const std::string& path) {
  return Refuse(why, path, std::strerror(errno));
}

// Far more than any settings file holds, and little enough to hold in memory.
constexpr size_t kLargestFile = size_t{64} << 20;

// Reads the file whole when it is a regular file of at most kLargestFile bytes. Anything else
// under its name fails: a FIFO, whose open would wait for a writer, a device such as /dev/zero
// that never ends, or a file too large to be settings. A failed read counts as no file for a
// read and keeps a write from replacing what it could not read; `why` then says why.
ReadResult ReadWholeFile(const std::string& fileName, std::string& text, std::string& why) {
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    RefuseWithErrno(why, fileName);
    return ReadResult::kFailed;
  }
  struct stat info;
  ReadResult result = ReadResult::kRead;
  if (fstat(fd, &info) != 0) {
    result = ReadResult::kFailed;
    RefuseWithErrno(why, fileName);
  } else if (!S_ISREG(info.st_mode)) {
    result = ReadResult::kFailed;
    Refuse(why, fileName, "not a regular file");
  }
  text.clear();
  char chunk[65536];
  while (result == ReadResult::kRead) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      text.append(chunk, static_cast<size_t>(got));
      if (text.size() > kLargestFile) {
        result = ReadResult::kFailed;
        Refuse(why, fileName, "larger than 64 MiB, too large for settings");
      }
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      result = ReadResult::kFailed;
      RefuseWithErrno(why, fileName);
    }
  }
  close(fd);
  return result;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A folder where this user may put files of their own: one they own, or one meant to be shared
// (sticky, as /tmp). A save never puts a file into another user's folder: run as root with that
// user's environment, it would leave a file there that the user's own saves may not replace.
bool OursToWriteIn(const std::string& folder, std::string& why) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return RefuseWithErrno(why, folder);
  if (!S_ISDIR(info.st_mode)) return Refuse(why, folder, "not a folder");
  if (info.st_uid != geteuid() && (info.st_mode & S_ISVTX) == 0) {
    return Refuse(why, folder, "a folder of another user");
  }
  return true;
}

// Like mkdir -p; folders it makes are the user's own (0700), as configuration folders should be.
bool MakeFolders(const std::string& folder, std::string& why) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode) || Refuse(why, folder, "not a folder");
  }
  const std::string parent = FolderOf(folder);
  if (parent != folder && !MakeFolders(parent, why)) return false;
  if (!OursToWriteIn(parent, why)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST || RefuseWithErrno(why, folder);
}

// A settings file that is a link to another file (kept in a dotfiles folder, say) stays a link:
// the file it points to is the one replaced.
std::string FileToReplace(const std::string& fileName) {
  struct stat info;
  if (lstat(fileName.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return fileName;
  char* target = realpath(fileName.c_str(), nullptr);
  if (target == nullptr) return fileName;
  std::string resolved = target;
  free(target);
  return resolved;
}

// The file as it stands may be replaced: it is missing, or it is a regular file of this user's
// own that its mode lets them write. A file marked read-only stays read-only, even for root.
bool MayReplace(const std::string& file, std::string& why) {
  struct stat info;
  if (stat(file.c_str(), &info) != 0) return errno == ENOENT || RefuseWithErrno(why, file);
  if (!S_ISREG(info.st_mode)) return Refuse(why, file, "not a regular file");
  if (info.st_uid != geteuid()) return Refuse(why, file, "a file of another user");
  if ((info.st_mode & S_IWUSR) == 0) return Refuse(why, file, "marked read-only");
  return true;
}

// Writes the new text beside the old file, makes it durable, then puts it in the old one's place
// in one step. The new text is written under one fixed name, so that a save cut off by a kill
// leaves at most that one file behind, which the next save clears away.
bool ReplaceFile(const std::string& fileName, std::string_view text, std::string& why) {
  const std::string target = FileToReplace(fileName);
  const std::string folder = FolderOf(target);
  if (!MakeFolders(folder, why) || !OursToWriteIn(folder, why) || !MayReplace(target, why)) {
    return false;
  }

  const std::string temporary = target + ".tmp";
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT) return RefuseWithErrno(why, temporary);
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return RefuseWithErrno(why, temporary);
  struct stat old;
  bool ok = true;
  if (stat(target.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, text) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    return Refuse(why, target, std::strerror(error));
  }
  // The rename itself lives in the folder: make it durable too. The file is in place already,
  // so a failure here is no failure of the write.
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}

}  // namespace

uint32_t LinuxProfileFiles::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, char* buffer, uint32_t size,
                                      const std::string& fileName) {
  if (size == 0) return 0;
  std::string text;
  std::string why;
  std::optional<std::string> value;
  if (ReadWholeFile(fileName, text, why) == ReadResult::kRead) {
    value = FindProfileValue(text, section, key);
  }
  // Like the Windows call, a default is taken without its trailing blanks.
  const std::string_view chosen =
      value ? std::string_view(*value) : WithoutTrailingBlanks(defaultValue);
  const uint32_t length = static_cast<uint32_t>(std::min<size_t>(chosen.size(), size - 1));
  std::memcpy(buffer, chosen.data(), length);
  buffer[length] = '\0';
  return length;
}

bool LinuxProfileFiles::WriteString(const std::string& section, const std::string& key,
                                    const std::string& value, const std::string& fileName) {
  return WriteStrings(section, {{key, value}}, fileName);
}

bool LinuxProfileFiles::WriteStrings(const std::string& section,
                                     const std::vector<ProfileEntry>& entries,
                                     const std::string& fileName) {
  std::string text;
  // A file that exists but cannot be read is left alone rather than overwritten with one key.
  if (ReadWholeFile(fileName, text, lastWriteError_) == ReadResult::kFailed) return false;
  for (const ProfileEntry& entry : entries) {
    text = SetProfileValue(text, section, entry.key, entry.value);
  }
  return ReplaceFile(fileName, text, lastWriteError_);
}

std::string LinuxProfileFiles::LastWriteError() { return lastWriteError_; }

std::string LinuxProfileFiles::SettingsFilePath(const std::string& appPath) {
  const std::string folder = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (folder.empty()) return appPath + "Lintrel.ini";
  return folder + "/Lintrel/Lintrel.ini";
}

std::unique_ptr<ProfileFiles> MakeSystemProfileFiles() {
  return std::make_unique<LinuxProfileFiles>();
}

}  // namespace lintrel
