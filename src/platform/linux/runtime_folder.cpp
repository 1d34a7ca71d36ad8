// SPDX-License-Identifier: MIT
#include "platform/linux/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lintrel {

namespace {

// Read with lstat: a link is never taken for the folder it names, since whoever made the link
// chose where it leads.
bool PrivateFolder(const struct stat& status, uid_t user) {
  return S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & 077) == 0;
}

std::string Describe(const std::string& folder, const struct stat& status) {
  char text[160];
  const char* kind = S_ISDIR(status.st_mode) ? "a folder" : S_ISLNK(status.st_mode) ? "a link"
                                                                                     : "no folder";
  std::snprintf(text, sizeof text, " is %s of user %u with mode %04o",
                kind, static_cast<unsigned>(status.st_uid),
                static_cast<unsigned>(status.st_mode & 07777));
  return folder + text;
}

}  // namespace

std::string PrivateRuntimeFolder(std::string& why) {
  const uid_t user = geteuid();
  struct stat status {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && lstat(runtime, &status) == 0 &&
      PrivateFolder(status, user)) {
    return runtime;
  }
  const std::string fallback = "/tmp/lintrel-" + std::to_string(user);
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
    why = fallback + ": " + std::strerror(errno);
    return {};
  }
  if (lstat(fallback.c_str(), &status) != 0) {
    why = fallback + ": " + std::strerror(errno);
    return {};
  }
  if (!PrivateFolder(status, user)) {
    why = Describe(fallback, status) + ", where the lock needs a folder of user " +
          std::to_string(user) + "'s own with mode 0700: remove it, or set XDG_RUNTIME_DIR to one";
    return {};
  }
  return fallback;
}

}  // namespace lintrel
