// SPDX-License-Identifier: MIT
#include "platform/linux/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace lintrel {
namespace {

// Far more than any settings file holds, and little enough to hold in memory.
constexpr size_t kLargestFile = size_t{64} << 20;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A failed step's reason for the user, "<path>: <why>"; false, as the step's result.
bool Refuse(std::string& why, const std::string& path, const std::string& reason) {
  why = path + ": " + reason;
  return false;
}

bool RefuseWithErrno(std::string& why, const std::string& path) {
  return Refuse(why, path, std::strerror(errno));
}

// Reads an open regular file whole, at most kLargestFile bytes.
bool ReadAll(int fd, const struct stat& info, const std::string& path, std::string& text,
             std::string& why) {
  text.clear();
  // The size is a guess (the file may grow while it is read), but it spares the copies of a
  // text that grows as it is read, and the room after it those of the few lines a save adds: a
  // large file then costs its own size once.
  constexpr size_t kRoomForEdits = 4096;
  text.reserve(std::min<size_t>(static_cast<size_t>(std::max<off_t>(info.st_size, 0)),
                                kLargestFile + 1) +
               kRoomForEdits);
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return RefuseWithErrno(why, path);
    }
    text.append(chunk, static_cast<size_t>(got));
    if (text.size() > kLargestFile) {
      return Refuse(why, path, "larger than 64 MiB, too large for settings");
    }
  }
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

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder a path of folders leads to once ".." is taken, for the user's messages.
std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (path.empty() || path == "." || path.ends_with("..")) return Join(path, "..");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The names of a path, the first last: the walk takes them from the back.
void PushNames(std::string_view path, std::vector<std::string>& names) {
  std::vector<std::string> found;
  size_t begin = 0;
  while (begin <= path.size()) {
    const size_t slash = std::min(path.find('/', begin), path.size());
    const std::string_view name = path.substr(begin, slash - begin);
    if (!name.empty() && name != ".") found.emplace_back(name);
    begin = slash + 1;
  }
  names.insert(names.end(), found.rbegin(), found.rend());
}

std::string UserName(uid_t user) {
  std::vector<char> scratch(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(user, &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "uid " + std::to_string(user);
}

bool InGroup(uid_t user, gid_t group) {
  std::vector<char> scratch(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(user, &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr) {
    return false;
  }
  if (found->pw_gid == group) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  while (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
  }
  groups.resize(static_cast<size_t>(count));
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// What the mode bits let the user do, as the kernel would decide it for that user.
bool UserMayWrite(uid_t user, const struct stat& info) {
  if (info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
  if (InGroup(user, info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

bool OthersMayChange(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool IsSticky(const struct stat& folder) { return (folder.st_mode & S_ISVTX) != 0; }

// Who the way to the file must belong to, learnt as it is walked.
class Owners {
 public:
  Owners() : running_(geteuid()) {
    if (running_ != 0) user_ = running_;
  }

  uid_t Running() const { return running_; }

  // Whether a step of this owner may be on the way: root's, or the user's. Root running, the
  // first step of another owner says whose settings these are.
  bool MayOwnStep(uid_t owner) {
    if (owner == 0) return true;
    if (!user_) user_ = owner;
    return owner == *user_;
  }
  bool IsUsers(uid_t owner) const { return owner == user_.value_or(0); }

  // Whether the user of the settings, where that is not the running user, could write there too.
  bool UserMayWrite(const struct stat& info) const {
    return !user_ || *user_ == running_ || lintrel::UserMayWrite(*user_, info);
  }
  std::string UserName() const { return lintrel::UserName(user_.value_or(running_)); }

 private:
  uid_t running_;
  std::optional<uid_t> user_;  // none while root walks only root's own steps
};

// A folder a name is looked up in: its entries are as the user or root left them.
bool TrustedFolder(const struct stat& folder, const std::string& path, Owners& owners,
                   std::string& why) {
  if (!S_ISDIR(folder.st_mode)) return Refuse(why, path, std::strerror(ENOTDIR));
  if (!owners.MayOwnStep(folder.st_uid)) return Refuse(why, path, "a folder of another user");
  if (OthersMayChange(folder) && !IsSticky(folder)) {
    return Refuse(why, path, "a folder others may change");
  }
  return true;
}

// A folder where a file or folder of the running user's may be made: one of theirs, or one
// meant to be shared (sticky, as /tmp). A save never puts a file into another user's folder: run
// as root with that user's environment, it would leave a file there that the user's own saves
// may not replace.
bool MayMakeIn(const struct stat& folder, const std::string& path, const Owners& owners,
               std::string& why) {
  if (folder.st_uid != owners.Running() && !IsSticky(folder)) {
    return Refuse(why, path, "a folder of another user");
  }
  if (!owners.UserMayWrite(folder)) {
    return Refuse(why, path, "a folder that " + owners.UserName() +
                                 ", whose settings these are, may not write in");
  }
  return true;
}

// The file as it stands may be replaced: a regular file of the running user's own that its mode
// lets them write. A file marked read-only stays read-only, even for root.
bool MayReplace(const struct stat& file, const std::string& path, const Owners& owners,
                std::string& why) {
  if (!S_ISREG(file.st_mode)) return Refuse(why, path, "not a regular file");
  if (file.st_uid != owners.Running()) return Refuse(why, path, "a file of another user");
  if ((file.st_mode & S_IWUSR) == 0) return Refuse(why, path, "marked read-only");
  if (!owners.UserMayWrite(file)) {
    return Refuse(why, path,
                  "a file that " + owners.UserName() + ", whose settings these are, may not write");
  }
  return true;
}

bool Stat(int fd, struct stat& info, const std::string& path, std::string& why) {
  return fstat(fd, &info) == 0 || RefuseWithErrno(why, path);
}

std::optional<std::string> LinkTarget(int link, const struct stat& info) {
  std::string target(static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1, '\0');
  for (;;) {
    const ssize_t got = readlinkat(link, "", target.data(), target.size());
    if (got < 0) return std::nullopt;
    if (static_cast<size_t>(got) < target.size()) {
      target.resize(static_cast<size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// Temporary files of this file's saves: "<name>.tmp-XXXXXX", and the one fixed name "<name>.tmp"
// that earlier versions wrote.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporaryLetters = 6;
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  if (!entry.starts_with(name)) return false;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(kTemporaryMark)) return false;
  entry.remove_prefix(kTemporaryMark.size());
  if (entry.empty()) return true;
  return entry.size() == kTemporaryLetters + 1 && entry.front() == '-' &&
         std::all_of(entry.begin() + 1, entry.end(),
                     [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

std::string TemporaryName(const std::string& name) {
  unsigned char random[kTemporaryLetters];
  if (getrandom(random, sizeof random, 0) != sizeof random) {
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(std::rand());
  }
  std::string temporary = name + std::string(kTemporaryMark) + "-";
  for (unsigned char byte : random) temporary += kLetters[byte % kLetters.size()];
  return temporary;
}

// A save holds a lock on its temporary file from its making to its rename, so a temporary that
// can be locked is one a save left when it was cut off (or one just made, whose save then sees
// it gone and makes another).
void ClearStaleTemporaries(int folder, const std::string& name, uid_t running) {
  DIR* entries = fdopendir(dup(folder));
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const Fd file(openat(folder, entry->d_name,
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    if (!file.Valid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != running || flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    unlinkat(folder, entry->d_name, 0);
  }
  closedir(entries);
}

// A temporary file of this save's own, locked. False, with errno, when none could be made.
bool MakeTemporary(int folder, const std::string& name, Fd& file, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(name);
    Fd made(openat(folder, temporary.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made.Valid()) {
      if (errno == EEXIST) continue;
      return false;
    }
    struct stat info;
    if (flock(made.Get(), LOCK_EX) != 0 || fstat(made.Get(), &info) != 0) return false;
    if (info.st_nlink == 0) continue;  // another save's clearing took it before it was locked
    file = std::move(made);
    return true;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& fileName, std::string& text, std::string& why) {
  const Fd file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.Valid()) {
    if (errno == ENOENT) return ReadResult::kMissing;
    RefuseWithErrno(why, fileName);
    return ReadResult::kFailed;
  }
  struct stat info;
  if (!Stat(file.Get(), info, fileName, why)) return ReadResult::kFailed;
  if (!S_ISREG(info.st_mode)) {
    Refuse(why, fileName, "not a regular file");
    return ReadResult::kFailed;
  }
  return ReadAll(file.Get(), info, fileName, text, why) ? ReadResult::kRead : ReadResult::kFailed;
}

FileReplacement::~FileReplacement() {
  if (folder_ >= 0) close(folder_);
}

bool FileReplacement::Open(const std::string& fileName, std::string& text, std::string& why) {
  text.clear();
  if (fileName.empty()) return Refuse(why, fileName, std::strerror(ENOENT));
  Owners owners;
  std::vector<std::string> names;
  PushNames(fileName, names);
  const bool absolute = fileName.front() == '/';
  std::string path = absolute ? "/" : ".";
  Fd folder(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return RefuseWithErrno(why, path);
  struct stat folderInfo;
  if (!Stat(folder.Get(), folderInfo, path, why) ||
      !TrustedFolder(folderInfo, path, owners, why)) {
    return false;
  }
  if (names.empty()) return Refuse(why, path, "not a regular file");

  int links = 0;
  int replacedMeanwhile = 0;
  std::string fileNameInFolder;
  while (!names.empty()) {
    const std::string name = names.back();
    names.pop_back();
    const bool last = names.empty();
    const std::string stepPath = name == ".." ? Parent(path) : Join(path, name);
    Fd step(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!step.Valid() && errno == ENOENT) {
      // Still to be made: a folder now, as mkdir -p does; the file by the replacement.
      if (!MayMakeIn(folderInfo, path, owners, why)) return false;
      if (last) {
        fileNameInFolder = name;
        break;
      }
      if (mkdirat(folder.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
        return RefuseWithErrno(why, stepPath);
      }
      step = Fd(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!step.Valid()) return RefuseWithErrno(why, stepPath);
    struct stat info;
    if (!Stat(step.Get(), info, stepPath, why)) return false;

    if (S_ISLNK(info.st_mode)) {
      if (!owners.MayOwnStep(info.st_uid)) return Refuse(why, stepPath, "a link of another user");
      if (OthersMayChange(folderInfo) && !owners.IsUsers(info.st_uid)) {
        return Refuse(why, stepPath, "a link in a shared folder that is not the user's own");
      }
      if (++links > kMostLinks) return Refuse(why, stepPath, std::strerror(ELOOP));
      const auto target = LinkTarget(step.Get(), info);
      if (!target) return RefuseWithErrno(why, stepPath);
      if (target->empty()) return Refuse(why, stepPath, std::strerror(ENOENT));
      PushNames(*target, names);
      if (target->front() == '/') {
        path = "/";
        folder = Fd(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.Valid()) return RefuseWithErrno(why, path);
        if (!Stat(folder.Get(), folderInfo, path, why) ||
            !TrustedFolder(folderInfo, path, owners, why)) {
          return false;
        }
      }
      if (names.empty()) return Refuse(why, path, "not a regular file");
      continue;
    }
    if (last) {
      // Opened again to be read, only once it is known to be a regular file (opening a device
      // can do things). Another copy's save may have put a new file in its place meanwhile:
      // that one is taken then.
      if (!MayReplace(info, stepPath, owners, why)) return false;
      const Fd file(openat(folder.Get(), name.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      struct stat opened;
      const bool same = file.Valid() && fstat(file.Get(), &opened) == 0 &&
                        opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
      if (!same && (file.Valid() || errno == ENOENT || errno == ELOOP) &&
          ++replacedMeanwhile <= kMostLinks) {
        names.push_back(name);
        continue;
      }
      if (!file.Valid()) return RefuseWithErrno(why, stepPath);
      if (!same) return Refuse(why, stepPath, "replaced again and again while it was saved");
      if (!MayMakeIn(folderInfo, path, owners, why)) return false;
      if (!ReadAll(file.Get(), opened, stepPath, text, why)) return false;
      old_ = opened;
      fileNameInFolder = name;
      break;
    }
    if (!TrustedFolder(info, stepPath, owners, why)) return false;
    folder = std::move(step);
    folderInfo = info;
    path = stepPath;
  }
  // Open for reading: its entries are listed, and it is made durable after the rename.
  Fd listed(openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listed.Valid()) return RefuseWithErrno(why, path);
  if (folder_ >= 0) close(folder_);
  folder_ = listed.Release();
  folderPath_ = path;
  name_ = fileNameInFolder;
  return true;
}

// Writes the new text beside the old file, makes it durable, then puts it in the old one's place
// in one step.
bool FileReplacement::Replace(std::string_view text, std::string& why) {
  const std::string target = Join(folderPath_, name_);
  ClearStaleTemporaries(folder_, name_, geteuid());
  Fd file;
  std::string temporary;
  if (!MakeTemporary(folder_, name_, file, temporary)) return RefuseWithErrno(why, folderPath_);
  bool ok = !old_ || fchmod(file.Get(), old_->st_mode & 07777) == 0;
  ok = ok && WriteAll(file.Get(), text) && fsync(file.Get()) == 0;
  int error = errno;
  if (ok && renameat(folder_, temporary.c_str(), folder_, name_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlinkat(folder_, temporary.c_str(), 0);
    return Refuse(why, target, std::strerror(error));
  }
  // The rename itself lives in the folder: make it durable too. The file is in place already,
  // so a failure here is no failure of the write.
  fsync(folder_);
  return true;
}

}  // namespace lintrel
