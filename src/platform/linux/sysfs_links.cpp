#include "platform/linux/sysfs_links.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
// After sys/socket.h, which it needs.
#include <linux/if.h>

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
bool ReadText(int file, std::string& text) {
  char buffer[IFALIASZ + 2];
  const ssize_t length = pread(file, buffer, sizeof buffer, 0);
  if (length < 0) return false;
  text.assign(buffer, static_cast<size_t>(length));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return true;
}

bool ReadFileText(const std::string& path, std::string& text) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool read = ReadText(file, text);
  close(file);
  return read;
}

bool ShowsLink(const LinkFacts& link) {
  std::string index;
  return ReadFileText(kLinks + link.name + "/ifindex", index) &&
         index == std::to_string(link.index);
}

}  // namespace

SysfsLinks::~SysfsLinks() { StopWatching(); }

void SysfsLinks::Update(const std::vector<LinkFacts>& links) {
  StopWatching();
  showsTheseLinks_ = CountLinkEntries() == links.size();
  for (size_t i = 0; showsTheseLinks_ && i < links.size(); ++i) {
    showsTheseLinks_ = ShowsLink(links[i]);
  }

  aliasUnwatched_ = false;
  for (const LinkFacts& link : links) {
    if (link.flags & IFF_UP) continue;
    const int file = showsTheseLinks_
                         ? open((kLinks + link.name + "/ifalias").c_str(), O_RDONLY | O_CLOEXEC)
                         : -1;
    if (file < 0) {
      aliasUnwatched_ = true;
      continue;
    }
    watched_.push_back({file, link.alias});
  }
}

bool SysfsLinks::IsWireless(const std::string& name) const {
  if (!showsTheseLinks_) return false;
  const std::string folder = kLinks + name;
  return access((folder + "/phy80211").c_str(), F_OK) == 0 ||
         access((folder + "/wireless").c_str(), F_OK) == 0;
}

bool SysfsLinks::DownLinkAliasMayHaveChanged() {
  if (aliasUnwatched_) return true;
  std::string alias;
  for (const Watched& watched : watched_) {
    // A link that went away no longer reads.
    if (!ReadText(watched.file, alias) || alias != watched.alias) return true;
  }
  return false;
}

void SysfsLinks::StopWatching() {
  for (const Watched& watched : watched_) close(watched.file);
  watched_.clear();
}

}  // namespace lintrel
