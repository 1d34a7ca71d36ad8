// SPDX-License-Identifier: MIT
#include "platform/linux/linux_interface_table.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
// After sys/socket.h, which they need.
#include <linux/ethtool.h>
#include <linux/if.h>
#include <linux/rtnetlink.h>
#include <linux/sockios.h>

#include <time.h>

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

// How often one reading dumps the links and their counters again while the two dumps name
// different links. Each time the links changed in the moment between two dumps; a reading that
// still finds them apart says so, and the reader asks again.
constexpr int kCounterAttempts = 3;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

// The announcement socket is opened first, so that no change made after the first full dump
// can pass unheard.
NetlinkInterfaceTable::NetlinkInterfaceTable()
    : announcements_(NETLINK_ROUTE, RTMGRP_LINK), requests_(NETLINK_ROUTE, 0) {}

uint32_t NetlinkInterfaceTable::GetIfTable(uint8_t* table, uint32_t* size, bool /*order*/) {
  if (size == nullptr) return kInvalidParameter;
  if (!announcements_.IsOpen() || !requests_.IsOpen()) return Unsupported();
  // A fill call right after a size call belongs to the same reading: the rows were brought up to
  // date a moment ago, and one look for changes per reading is enough.
  const bool sameReading = table != nullptr && sizeCallJustMade_;
  sizeCallJustMade_ = false;
  if (!sameReading) {
    reusing_ = LastReadingServes();
    // A reading that shows descriptions right after one that did not asks for the links that
    // are down, whose aliases go unannounced, and takes the counters of that one.
    if (reusing_ && descriptionsShown_ && !kernelReadWithDescriptions_) {
      reusing_ = AskForDownLinks();
      if (!reusing_) linksOutOfDate_ = true;
      kernelReadWithDescriptions_ = reusing_;
    }
    if (!reusing_ && !RefreshLinks()) return Unsupported();
  }
  if (table == nullptr || *size < if_row::TableSize(links_.size())) {
    sizeCallJustMade_ = true;
    *size = static_cast<uint32_t>(if_row::TableSize(links_.size()));
    return kInsufficientBuffer;
  }
  if (!reusing_) {
    const uint32_t counters = ReadCounters();
    if (counters == kNotSupported) return Unsupported();
    if (counters != kNoError) {
      *size = static_cast<uint32_t>(if_row::TableSize(links_.size()));
      return counters;
    }
    kernelReadAt_ = MonotonicNs();
    kernelReadWithDescriptions_ = descriptionsShown_;
  }
  reusing_ = false;
  // The counters may have shown a link that appeared after the size call.
  if (*size < if_row::TableSize(links_.size())) {
    *size = static_cast<uint32_t>(if_row::TableSize(links_.size()));
    return kInsufficientBuffer;
  }
  if_row::WriteU32(table, static_cast<uint32_t>(links_.size()));
  lastReading_.clear();
  for (size_t n = 0; n < links_.size(); ++n) {
    std::memcpy(table + if_row::RowOffset(n), links_[n].row.data(), if_row::kRowSize);
    if (!links_[n].octets64) continue;
    lastReading_.push_back(*links_[n].octets64);
    lastReading_.back().speed = links_[n].speed;
  }
  readingMade_ = true;
  return kNoError;
}

uint32_t NetlinkInterfaceTable::GetIfTable2(std::vector<IfFigures64>& rows) {
  if (!readingMade_) {
    rows.clear();
    return kNotSupported;
  }
  rows = lastReading_;
  return kNoError;
}

bool NetlinkInterfaceTable::LastReadingServes() {
  if (!readingMade_ || linksOutOfDate_) return false;
  const bool forDescriptions = descriptionsShown_ && !kernelReadWithDescriptions_;
  if (MonotonicNs() - kernelReadAt_ >= (forDescriptions ? kDescriptionsReuseNs : kReuseNs))
    return false;
  if (!announcements_.AnnouncementWaiting()) return true;
  // A link that came, went or changed since is announced; with links changing many times a
  // second one waits at nearly every reading, which would otherwise go to the kernel for all.
  unknownInDump_.clear();
  return TakeAnnouncements() && AskForUnreadCounters();
}

bool NetlinkInterfaceTable::TakeAnnouncements() {
  bool any = false;
  // Announcements that arrived before a full dump due anyway need not be applied, only read.
  if (!announcements_.ReadAnnouncements([&](const nlmsghdr& message) {
        any = true;
        if (!linksOutOfDate_) TakeAnnouncement(message);
      })) {
    linksOutOfDate_ = true;
  }
  return any && !linksOutOfDate_;
}

bool NetlinkInterfaceTable::RefreshLinks() {
  TakeAnnouncements();
  if (!linksOutOfDate_ && descriptionsShown_ && !AskForDownLinks()) linksOutOfDate_ = true;
  return !linksOutOfDate_ || ReadLinks(false);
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
  const bool answered =
      requests_.Ask(NetlinkSocket::Question::kLink, down, [&](const nlmsghdr& message) {
        if (message.nlmsg_type == NLMSG_ERROR) {
          if (!EraseGoneLink(message)) taken = false;
          return;
        }
        const std::optional<LinkFacts> link = ParseLinkMessage(message);
        if (!link || !link->mtuGiven || !TakeLink(*link)) taken = false;
      });
  return answered && taken;
}

bool NetlinkInterfaceTable::AskForUnreadCounters() {
  // A link the dump named that no announcement has brought yet can only come with a dump.
  for (int32_t index : unknownInDump_) {
    if (Find(index) == nullptr) return false;
  }
  std::vector<int32_t> unread;
  for (const Link& link : links_) {
    if (link.countersRead != countersDump_) unread.push_back(link.index);
  }
  bool taken = true;
  const bool answered =
      requests_.Ask(NetlinkSocket::Question::kCounters, unread, [&](const nlmsghdr& message) {
        if (message.nlmsg_type == NLMSG_ERROR) {
          if (!EraseGoneLink(message)) taken = false;
          return;
        }
        Link* link = message.nlmsg_type == RTM_NEWSTATS ? TakeCounters(message) : nullptr;
        if (link == nullptr) {
          taken = false;
          return;
        }
        link->countersRead = countersDump_;
      });
  return answered && taken;
}

bool NetlinkInterfaceTable::EraseGoneLink(const nlmsghdr& answer) {
  const std::optional<int32_t> gone = GoneLinkOfAnswer(answer);
  const auto at = gone ? LowerBound(*gone) : links_.end();
  if (at == links_.end() || at->index != *gone) return false;
  links_.erase(at);
  return true;
}

bool NetlinkInterfaceTable::TakeLink(const LinkFacts& link) {
  const auto at = LowerBound(link.index);
  const bool known = at != links_.end() && at->index == link.index;
  bool wireless = known && at->wireless;
  if (!known || at->name != link.name) {
    if (!sysfs_.Check(link)) return false;
    wireless = sysfs_.IsWireless(link);
  }
  Link taken = LinkOf(link, wireless, SpeedOfLink(link));
  if (!known) {
    links_.insert(at, std::move(taken));
    return true;
  }
  // An answer without counters leaves those of the row, which the next counters dump renews.
  if (!link.stats) {
    std::copy(at->row.begin() + if_row::kInOctets, at->row.begin() + if_row::kOutQLen,
              taken.row.begin() + if_row::kInOctets);
    taken.countersRead = at->countersRead;
    taken.octets64 = at->octets64;
  }
  *at = std::move(taken);
  return true;
}

bool NetlinkInterfaceTable::ReadLinks(bool withCounters) {
  std::vector<LinkFacts> facts;
  struct {
    ifinfomsg link;
    rtattr maskHeader;
    uint32_t mask;
  } request{};
  request.link.ifi_family = AF_UNSPEC;
  request.maskHeader.rta_len = RTA_LENGTH(sizeof request.mask);
  request.maskHeader.rta_type = IFLA_EXT_MASK;
  // Only a mask that is not 0 makes the kernel size the dump's datagrams for the largest link.
  // Kernels without a statistics dump (before 4.7) have no alternative names either.
  request.mask = withCounters ? 0 : RTEXT_FILTER_SKIP_STATS;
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
  // One dump of every link's speed, where the kernel has one, in place of an ioctl per link.
  const std::optional<std::vector<EthtoolSpeeds::Speed>> speeds = speeds_.Dump();
  auto speedOf = [&](const LinkFacts& link) -> uint32_t {
    if (!speeds) return SpeedOfLink(link);
    // The dump came after the links': a link it leaves out has no speed, or is gone already.
    const auto at = std::lower_bound(
        speeds->begin(), speeds->end(), link.index,
        [](const EthtoolSpeeds::Speed& speed, int32_t index) { return speed.index < index; });
    const bool known = at != speeds->end() && at->index == link.index;
    return known && (link.flags & IFF_UP) ? at->mbps : 0;
  };
  std::vector<Link> links;
  links.reserve(facts.size());
  for (const LinkFacts& link : facts) {
    // A link known under the same name keeps what sysfs said of it: thousands of links would
    // cost thousands of lookups there.
    const Link* known = Find(link.index);
    const bool wireless = known != nullptr && known->name == link.name
                              ? known->wireless
                              : sysfs_.IsWireless(link);
    links.push_back(LinkOf(link, wireless, speedOf(link)));
  }
  links_ = std::move(links);
  // A dump that the kernel's own changes interrupted may mix old and new; the next call reads
  // again.
  linksOutOfDate_ = requests_.LastDumpInterrupted();
  return true;
}

uint32_t NetlinkInterfaceTable::ReadCounters() {
  for (int attempt = 0; attempt < kCounterAttempts; ++attempt) {
    switch (DumpCounters()) {
      case CountersDump::kSameLinks:
        return kNoError;
      // Kernels before 4.7 have no statistics dump; the full one carries the counters too.
      case CountersDump::kFailed:
        return ReadLinks(true) ? kNoError : kNotSupported;
      case CountersDump::kOtherLinks:
        // A link that came or went while the counters were dumped has mostly been announced by
        // now: its announcement brings the rows to the kernel's links, and the links that the
        // dump did not reach are asked for their counters alone. Reading every link again, or
        // dumping every link's counters again, would with links changing many times a second
        // come at nearly every reading. Without an announcement the full dump settles it.
        if (TakeAnnouncements()) {
          if (AskForUnreadCounters()) return kNoError;
          break;
        }
        if (!ReadLinks(false)) return kNotSupported;
        break;
    }
  }
  return kInsufficientBuffer;
}

NetlinkInterfaceTable::CountersDump NetlinkInterfaceTable::DumpCounters() {
  ++countersDump_;
  size_t linksRead = 0;
  unknownInDump_.clear();
  if_stats_msg request{};
  request.family = AF_UNSPEC;
  request.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
  const bool done =
      requests_.Dump(RTM_GETSTATS, &request, sizeof request, [&](const nlmsghdr& message) {
        if (message.nlmsg_type != RTM_NEWSTATS) return;
        Link* link = TakeCounters(message);
        if (link == nullptr) {
          if (const std::optional<LinkStatistics> named = ParseStatsMessage(message)) {
            unknownInDump_.push_back(named->index);
          }
        } else if (link->countersRead != countersDump_) {
          link->countersRead = countersDump_;
          ++linksRead;
        }
      });
  if (!done) return CountersDump::kFailed;
  return !unknownInDump_.empty() || linksRead != links_.size() ? CountersDump::kOtherLinks
                                                               : CountersDump::kSameLinks;
}

uint32_t NetlinkInterfaceTable::Unsupported() {
  failure_ = announcements_.IsOpen() ? requests_.LastFailure() : announcements_.LastFailure();
  return kNotSupported;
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
  // The speed is the link's own, set with the reading (lastReading_).
  link.octets64 = IfFigures64{static_cast<uint32_t>(link.index), stats.rx_bytes, stats.tx_bytes, 0,
                              stats.rx_packets, stats.tx_packets, stats.rx_errors,
                              stats.tx_errors, stats.rx_dropped, stats.tx_dropped};
}

uint32_t NetlinkInterfaceTable::SpeedOfLink(const LinkFacts& link) const {
  // Like /sys/class/net/<link>/speed, only a link that is up has one.
  if (!(link.flags & IFF_UP) || link.name.size() >= IFNAMSIZ) return 0;
  ethtool_cmd command{};
  command.cmd = ETHTOOL_GSET;
  ifreq request{};
  std::memcpy(request.ifr_name, link.name.c_str(), link.name.size() + 1);
  request.ifr_data = reinterpret_cast<char*>(&command);
  if (ioctl(requests_.Descriptor(), SIOCETHTOOL, &request) != 0) return 0;
  const uint32_t speed = ethtool_cmd_speed(&command);
  return speed == static_cast<uint32_t>(SPEED_UNKNOWN) ? 0 : speed;
}

NetlinkInterfaceTable::Link NetlinkInterfaceTable::LinkOf(const LinkFacts& link, bool wireless,
                                                          uint32_t speedMbps) const {
  Link made{link.index,
            link.name,
            (link.flags & IFF_UP) != 0,
            wireless,
            RowFromLink(link, LinkExtras{wireless, speedMbps}),
            uint64_t{speedMbps} * 1000000u,
            0,
            {}};
  if (link.stats) TakeStats(*link.stats, made);
  return made;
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
