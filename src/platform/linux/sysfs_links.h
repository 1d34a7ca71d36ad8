#pragma once
#include <string>
#include <vector>

#include "platform/linux/netlink_link_row.h"

namespace lintrel {

// What /sys/class/net adds to the links' netlink messages: whether a link is a wireless one, and
// the alias of a link that is down, which the kernel changes without announcing it (it announces
// alias changes only for links that are up).
//
// Sysfs shows the links of the network namespace it was mounted in. A process that entered a
// namespace of its own without mounting sysfs anew sees another namespace's links there, so the
// links are checked against the dump first and nothing is taken from a sysfs that shows others.
class SysfsLinks {
 public:
  SysfsLinks() = default;
  ~SysfsLinks();
  SysfsLinks(const SysfsLinks&) = delete;
  SysfsLinks& operator=(const SysfsLinks&) = delete;

  // Takes the links of a new full dump, and starts watching the aliases of those that are down.
  void Update(const std::vector<LinkFacts>& links);

  // False when sysfs shows another namespace's links.
  bool ShowsTheseLinks() const { return showsTheseLinks_; }
  // Whether the named link is a Wi-Fi one (cfg80211 and wireless-extension drivers both show
  // it); false when sysfs shows another namespace's links.
  bool IsWireless(const std::string& name) const;
  // True when the alias of a link that was down at the last Update may differ from the one the
  // dump gave, or cannot be watched: either way only a new full dump tells.
  bool DownLinkAliasMayHaveChanged();

 private:
  struct Watched {
    int file;
    std::string alias;
  };
  void StopWatching();

  bool showsTheseLinks_ = false;
  bool aliasUnwatched_ = false;
  std::vector<Watched> watched_;
};

}  // namespace lintrel
