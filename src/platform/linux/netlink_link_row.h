#pragma once
#include <linux/if_link.h>
#include <linux/netlink.h>

#include <array>
#include <cstdint>

#include "stats/if_row_layout.h"

namespace lintrel {

using IfRow = std::array<uint8_t, if_row::kRowSize>;

// What a link's row needs that the kernel does not put in the link message itself.
struct LinkExtras {
  bool wireless = false;
  uint32_t speedMbps = 0;  // 0 when unknown
};

// The IANA interface type that Windows reports for a link of this ARPHRD type: 6 Ethernet (71
// when the Ethernet-framed link is a wireless one), 23 PPP, 24 loopback, 71 IEEE 802.11, 131 for
// IP tunnels and the framing-less links of tun and WireGuard devices, 1 for every other kind.
uint32_t IanaInterfaceType(uint16_t arphrdType, bool wireless);

// Windows' operational status numbering (0 non-operational, 1 unreachable, 2 disconnected,
// 3 connecting, 4 connected, 5 operational) for the kernel's RFC 2863 operational state.
uint32_t WindowsOperStatus(uint8_t operState, uint32_t linkFlags);

// A complete row for an RTM_NEWLINK message, counters included when the message carries them;
// every field as Windows would fill it for such a link.
IfRow RowFromLinkMessage(const nlmsghdr& message, const LinkExtras& extras);

// Writes the kernel's 64-bit link statistics into the row's counters, each cut to 32 bits as
// Windows' own counters wrap.
void WriteCounters(const rtnl_link_stats64& stats, IfRow& row);

// The link's name as the link message gives it; empty when it gives none.
const char* LinkName(const nlmsghdr& message);

}  // namespace lintrel
