// SPDX-License-Identifier: MIT
#include "platform/linux/sysfs_links.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace lintrel {
namespace {

const std::string kLinks = "/sys/class/net/";

size_t CountLinkEntries() {
  DIR* folder = opendir(kLinks.c_str());
  if (folder == nullptr) return 0;
  size_t links = 0;
  // Each link is a symbolic link to its device; other entries (bonding_masters) are files.
  while (const dirent* entry = readdir(folder)) links += entry->d_type == DT_LNK;
  closedir(folder);
  return links;
}

// The file's text without its final newline; false when it cannot be read.
bool ReadFileText(const std::string& path, std::string& text) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char buffer[32];
  const ssize_t length = read(file, buffer, sizeof buffer);
  close(file);
  if (length < 0) return false;
  text.assign(buffer, static_cast<size_t>(length));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return true;
}

bool ShowsLink(const LinkFacts& link) {
  std::string index;
  return ReadFileText(kLinks + link.name + "/ifindex", index) &&
         index == std::to_string(link.index);
}

}  // namespace

void SysfsLinks::Update(const std::vector<LinkFacts>& links) {
  showsTheseLinks_ = CountLinkEntries() == links.size();
  for (size_t i = 0; showsTheseLinks_ && i < links.size(); ++i) {
    showsTheseLinks_ = !MayBeWireless(links[i]) || ShowsLink(links[i]);
  }
}

bool SysfsLinks::Check(const LinkFacts& link) const {
  return !showsTheseLinks_ || !MayBeWireless(link) || ShowsLink(link);
}

bool SysfsLinks::IsWireless(const LinkFacts& link) const {
  if (!showsTheseLinks_ || !MayBeWireless(link)) return false;
  const std::string folder = kLinks + link.name;
  return access((folder + "/phy80211").c_str(), F_OK) == 0 ||
         access((folder + "/wireless").c_str(), F_OK) == 0;
}

}  // namespace lintrel
