// SPDX-License-Identifier: MIT
#include "platform/linux/interface_table_netlink.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
// After sys/socket.h, which they need.
#include <linux/ethtool.h>
#include <linux/if.h>
#include <linux/rtnetlink.h>
#include <linux/sockios.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/linux/netlink_reply.h"
#include "platform/system.h"
#include "platform/if_row_layout.h"

namespace lintrel {
namespace {

constexpr uint32_t kInvalidParameter = 87;

// The negotiated speed in Mb/s through the ethtool ioctl, 0 when the driver does not know it.
// Like /sys/class/net/<link>/speed, only a link that is up has one.
uint32_t SpeedMbps(int socket, const std::string& name, uint32_t linkFlags) {
  if (!(linkFlags & IFF_UP) || name.size() >= IFNAMSIZ) return 0;
  ethtool_cmd command{};
  command.cmd = ETHTOOL_GSET;
  ifreq request{};
  std::memcpy(request.ifr_name, name.c_str(), name.size() + 1);
  request.ifr_data = reinterpret_cast<char*>(&command);
  if (ioctl(socket, SIOCETHTOOL, &request) != 0) return 0;
  const uint32_t speed = ethtool_cmd_speed(&command);
  return speed == static_cast<uint32_t>(SPEED_UNKNOWN) ? 0 : speed;
}

}  // namespace

// The announcement socket is opened first, so that no change made after the first full dump
// can pass unheard.
NetlinkInterfaceTable::NetlinkInterfaceTable() : announcements_(RTMGRP_LINK), requests_(0) {}

uint32_t NetlinkInterfaceTable::GetIfTable(uint8_t* table, uint32_t* size, bool /*order*/) {
  if (size == nullptr) return kInvalidParameter;
  if (!announcements_.IsOpen() || !requests_.IsOpen()) return kNotSupported;
  countersCurrent_ = false;
  // A fill call right after a size call belongs to the same reading: the rows were brought up to
  // date a moment ago, and one look for changes per reading is enough.
  const bool sameReading = table != nullptr && sizeCallJustMade_;
  sizeCallJustMade_ = false;
  if (!sameReading && !RefreshLinks()) return kNotSupported;
  if (table == nullptr || *size < if_row::TableSize(links_.size())) {
    sizeCallJustMade_ = true;
    *size = static_cast<uint32_t>(if_row::TableSize(links_.size()));
    return kInsufficientBuffer;
  }
  if (!countersCurrent_ && !ReadCounters()) return kNotSupported;
  // The counters may have shown a link that appeared after the size call.
  if (*size < if_row::TableSize(links_.size())) {
    *size = static_cast<uint32_t>(if_row::TableSize(links_.size()));
    return kInsufficientBuffer;
  }
  if_row::WriteU32(table, static_cast<uint32_t>(links_.size()));
  lastReading_.clear();
  for (size_t n = 0; n < links_.size(); ++n) {
    std::memcpy(table + if_row::RowOffset(n), links_[n].row.data(), if_row::kRowSize);
    if (links_[n].octets64) lastReading_.push_back(*links_[n].octets64);
  }
  readingMade_ = true;
  return kNoError;
}

uint32_t NetlinkInterfaceTable::GetIfTable2(std::vector<IfOctets64>& rows) {
  if (!readingMade_) {
    rows.clear();
    return kNotSupported;
  }
  rows = lastReading_;
  return kNoError;
}

bool NetlinkInterfaceTable::RefreshLinks() {
  // Announcements that arrived before a full dump due anyway need not be applied, only read.
  if (!announcements_.ReadAnnouncements([this](const nlmsghdr& message) {
        if (!linksOutOfDate_) TakeAnnouncement(message);
      })) {
    linksOutOfDate_ = true;
  }
  if (!linksOutOfDate_ && descriptionsShown_ && !AskForDownLinks()) linksOutOfDate_ = true;
  return !linksOutOfDate_ || ReadLinks();
}

void NetlinkInterfaceTable::TakeAnnouncement(const nlmsghdr& message) {
  if (message.nlmsg_type != RTM_NEWLINK && message.nlmsg_type != RTM_DELLINK) return;
  const std::optional<LinkFacts> link = ParseLinkMessage(message);
  // Bridges announce their ports in messages of a family of their own: those are not about the
  // link itself, which stays whatever they say.
  if (!link || link->family != AF_UNSPEC) return;
  if (message.nlmsg_type == RTM_DELLINK) {
    const auto at = LowerBound(link->index);
    if (at != links_.end() && at->index == link->index) links_.erase(at);
    return;
  }
  // Wireless-extension events come as RTM_NEWLINK messages of the link's name and the event
  // alone; they change nothing of the row.
  if (link->mtuGiven && !TakeLink(*link)) linksOutOfDate_ = true;
}

bool NetlinkInterfaceTable::AskForDownLinks() {
  std::vector<int32_t> down;
  for (const Link& link : links_) {
    if (!link.up) down.push_back(link.index);
  }
  bool taken = true;
  const bool answered = requests_.GetLinks(down, [&](const nlmsghdr& message) {
    if (message.nlmsg_type == NLMSG_ERROR) {
      // A link deleted since the announcements were read is gone from this reading too; its
      // announcement comes later. Any other refusal only a full dump can settle.
      const std::optional<int32_t> gone = GoneLinkOfAnswer(message);
      const auto at = gone ? LowerBound(*gone) : links_.end();
      if (at != links_.end() && at->index == *gone) {
        links_.erase(at);
      } else {
        taken = false;
      }
      return;
    }
    const std::optional<LinkFacts> link = ParseLinkMessage(message);
    if (!link || !link->mtuGiven || !TakeLink(*link)) taken = false;
  });
  return answered && taken;
}

bool NetlinkInterfaceTable::TakeLink(const LinkFacts& link) {
  const auto at = LowerBound(link.index);
  const bool known = at != links_.end() && at->index == link.index;
  bool wireless = known && at->wireless;
  if (!known || at->name != link.name) {
    if (!sysfs_.Check(link)) return false;
    wireless = sysfs_.IsWireless(link.name);
  }
  IfRow row = RowOf(link, wireless);
  const bool up = (link.flags & IFF_UP) != 0;
  if (!known) {
    Link& added = *links_.insert(at, Link{link.index, link.name, up, wireless, row, 0, {}});
    if (link.stats) TakeStats(*link.stats, added);
    return true;
  }
  // An answer without counters leaves those of the row, which the next counters dump renews.
  if (!link.stats) {
    std::copy(at->row.begin() + if_row::kInOctets, at->row.begin() + if_row::kOutQLen,
              row.begin() + if_row::kInOctets);
  }
  at->name = link.name;
  at->up = up;
  at->wireless = wireless;
  at->row = row;
  if (link.stats) TakeStats(*link.stats, *at);
  return true;
}

bool NetlinkInterfaceTable::ReadLinks() {
  std::vector<LinkFacts> facts;
  ifinfomsg request{};
  request.ifi_family = AF_UNSPEC;
  const bool done =
      requests_.Dump(RTM_GETLINK, &request, sizeof request, [&](const nlmsghdr& message) {
        if (message.nlmsg_type != RTM_NEWLINK) return;
        if (std::optional<LinkFacts> link = ParseLinkMessage(message)) {
          facts.push_back(std::move(*link));
        }
      });
  if (!done) return false;
  std::sort(facts.begin(), facts.end(),
            [](const LinkFacts& a, const LinkFacts& b) { return a.index < b.index; });
  // Once sysfs was seen to show this namespace it does for good; until then each dump looks.
  if (!sysfs_.ShowsTheseLinks()) sysfs_.Update(facts);
  std::vector<Link> links;
  links.reserve(facts.size());
  for (const LinkFacts& link : facts) {
    // A link known under the same name keeps what sysfs said of it: thousands of links would
    // cost thousands of lookups there.
    const Link* known = Find(link.index);
    const bool wireless = known != nullptr && known->name == link.name
                              ? known->wireless
                              : sysfs_.IsWireless(link.name);
    Link& added = links.emplace_back(Link{link.index, link.name, (link.flags & IFF_UP) != 0,
                                          wireless, RowOf(link, wireless), 0, {}});
    if (link.stats) TakeStats(*link.stats, added);
  }
  links_ = std::move(links);
  // A dump that the kernel's own changes interrupted may mix old and new; the next call reads
  // again.
  linksOutOfDate_ = requests_.LastDumpInterrupted();
  countersCurrent_ = true;
  return true;
}

bool NetlinkInterfaceTable::ReadCounters() {
  ++countersDump_;
  size_t linksRead = 0;
  bool unknownLink = false;
  if_stats_msg request{};
  request.family = AF_UNSPEC;
  request.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
  const bool done =
      requests_.Dump(RTM_GETSTATS, &request, sizeof request, [&](const nlmsghdr& message) {
        if (message.nlmsg_type != RTM_NEWSTATS) return;
        Link* link = TakeCounters(message);
        if (link == nullptr) {
          unknownLink = true;
        } else if (link->countersRead != countersDump_) {
          link->countersRead = countersDump_;
          ++linksRead;
        }
      });
  // Kernels before 4.7 have no statistics dump; the full one carries the counters too.
  if (!done || unknownLink || linksRead != links_.size()) return ReadLinks();
  return true;
}

NetlinkInterfaceTable::Link* NetlinkInterfaceTable::TakeCounters(const nlmsghdr& message) {
  const std::optional<LinkStatistics> statistics = ParseStatsMessage(message);
  if (!statistics) return nullptr;
  Link* link = Find(statistics->index);
  if (link == nullptr) return nullptr;
  if (statistics->stats) TakeStats(*statistics->stats, *link);
  return link;
}

void NetlinkInterfaceTable::TakeStats(const rtnl_link_stats64& stats, Link& link) {
  WriteCounters(stats, link.row);
  link.octets64 = IfOctets64{static_cast<uint32_t>(link.index), stats.rx_bytes, stats.tx_bytes,
                             stats.rx_packets, stats.tx_packets, stats.rx_errors,
                             stats.tx_errors, stats.rx_dropped, stats.tx_dropped};
}

IfRow NetlinkInterfaceTable::RowOf(const LinkFacts& link, bool wireless) const {
  return RowFromLink(link, LinkExtras{wireless, SpeedMbps(requests_.Descriptor(), link.name,
                                                           link.flags)});
}

std::vector<NetlinkInterfaceTable::Link>::iterator NetlinkInterfaceTable::LowerBound(
    int32_t index) {
  return std::lower_bound(links_.begin(), links_.end(), index,
                          [](const Link& link, int32_t wanted) { return link.index < wanted; });
}

NetlinkInterfaceTable::Link* NetlinkInterfaceTable::Find(int32_t index) {
  const auto at = LowerBound(index);
  return at != links_.end() && at->index == index ? &*at : nullptr;
}

std::unique_ptr<InterfaceTableService> MakeSystemInterfaceTable() {
  return std::make_unique<NetlinkInterfaceTable>();
}

}  // namespace lintrel
