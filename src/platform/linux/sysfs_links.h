// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/linux/netlink_link_row.h"

namespace lintrel {

// What /sys/class/net adds to the links' netlink messages: whether a link is a wireless one.
//
// Sysfs shows the links of the network namespace it was mounted in. A process that entered a
// namespace of its own without mounting sysfs anew sees another namespace's links there, so the
// links are checked against the dump first and nothing is taken from a sysfs that shows others.
// Only the links that may be wireless (MayBeWireless) are ever asked about, and only they are
// checked one by one: thousands of veth links cost one look at the folder.
class SysfsLinks {
 public:
  // Takes the links of a new full dump.
  void Update(const std::vector<LinkFacts>& links);
  // Checks a link that appeared, or was renamed, since the last Update. False when sysfs, which
  // showed these links, does not show this one as the kernel announced it (it went away again at
  // once, or sysfs now shows another namespace): only a new full dump tells which.
  bool Check(const LinkFacts& link) const;

  // False when sysfs shows another namespace's links.
  bool ShowsTheseLinks() const { return showsTheseLinks_; }
  // Whether the link is a Wi-Fi one (cfg80211 and wireless-extension drivers both show it);
  // false when sysfs shows another namespace's links.
  bool IsWireless(const LinkFacts& link) const;

 private:
  bool showsTheseLinks_ = false;
};

}  // namespace lintrel
