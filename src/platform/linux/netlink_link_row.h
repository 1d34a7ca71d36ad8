// SPDX-License-Identifier: MIT
#pragma once
#include <linux/if_link.h>
#include <linux/netlink.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/if_row_layout.h"

namespace lintrel {

using IfRow = std::array<uint8_t, if_row::kRowSize>;

// What an RTM_NEWLINK message says of one link.
struct LinkFacts {
  uint8_t family = 0;  // AF_UNSPEC in the kernel's messages of a link's own attributes
  int32_t index = 0;
  uint16_t arphrdType = 0;
  uint32_t flags = 0;  // IFF_*
  std::string name;
  std::string alias;
  std::string kind;  // IFLA_INFO_KIND: "veth", "bridge"...; empty for a device's own driver
  std::vector<uint8_t> address;
  uint32_t mtu = 0;
  bool mtuGiven = false;  // every message that states a link's attributes gives its MTU
  uint32_t txQueueLength = 0;
  uint8_t operState = 0;  // IF_OPER_*
  std::optional<rtnl_link_stats64> stats;
};

// Whether the link may be a Wi-Fi one, which only sysfs tells. Wireless drivers make their links
// themselves, with no kind, and with an Ethernet framing unless they are monitors (whose own
// ARPHRD type says wireless already); the one kind of link `ip link add` makes wireless is
// virt_wifi's.
bool MayBeWireless(const LinkFacts& link);

// What a link's row needs that the kernel does not put in the link message.
struct LinkExtras {
  bool wireless = false;
  uint32_t speedMbps = 0;  // 0 when unknown
};

// What one whole RTM_NEWLINK message (nlmsg_len bytes readable, as WalkDumpDatagram hands them
// out) says; none when it is too short for its fixed header.
std::optional<LinkFacts> ParseLinkMessage(const nlmsghdr& message);

// The IANA interface type that Windows reports for a link of this ARPHRD type: 6 Ethernet (71
// when the Ethernet-framed link is a wireless one), 23 PPP, 24 loopback, 71 IEEE 802.11, 131 for
// IP tunnels and the framing-less links of tun and WireGuard devices, 1 for every other kind.
uint32_t IanaInterfaceType(uint16_t arphrdType, bool wireless);

// Windows' operational status numbering (0 non-operational, 1 unreachable, 2 disconnected,
// 3 connecting, 4 connected, 5 operational) for the kernel's RFC 2863 operational state.
uint32_t WindowsOperStatus(uint8_t operState, uint32_t linkFlags);

// The link's complete row, counters included when the message carried them; every field as
// Windows would fill it for such a link.
IfRow RowFromLink(const LinkFacts& link, const LinkExtras& extras);

// Writes the kernel's 64-bit link statistics into the row's counters, each cut to 32 bits as
// Windows' own counters wrap.
void WriteCounters(const rtnl_link_stats64& stats, IfRow& row);

}  // namespace lintrel
