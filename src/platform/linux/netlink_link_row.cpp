// SPDX-License-Identifier: MIT
#include "platform/linux/netlink_link_row.h"

#include <sys/socket.h>
// After sys/socket.h, which it needs.
#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "stats/wide_text.h"

namespace lintrel {
namespace {

// IANA ifType numbers, as Windows' MIB_IFROW uses them.
constexpr uint32_t kTypeOther = 1;
constexpr uint32_t kTypeEthernet = 6;
constexpr uint32_t kTypePpp = 23;
constexpr uint32_t kTypeLoopback = 24;
constexpr uint32_t kTypeIeee80211 = 71;
constexpr uint32_t kTypeTunnel = 131;

// Windows' administrative status.
constexpr uint32_t kAdminUp = 1;
constexpr uint32_t kAdminDown = 2;

// Windows' MIB_IFROW operational status.
constexpr uint32_t kOperNonOperational = 0;
constexpr uint32_t kOperUnreachable = 1;
constexpr uint32_t kOperDisconnected = 2;
constexpr uint32_t kOperConnecting = 3;
constexpr uint32_t kOperOperational = 5;

void Put(IfRow& row, size_t offset, uint32_t value) {
  if_row::WriteU32(row.data() + offset, value);
}

uint32_t Low32(uint64_t value) { return static_cast<uint32_t>(value); }

std::string_view TextOf(const rtattr* attribute) {
  const auto* text = static_cast<const char*>(RTA_DATA(attribute));
  return std::string_view(text, strnlen(text, RTA_PAYLOAD(attribute)));
}

uint32_t U32Of(const rtattr* attribute) {
  uint32_t value = 0;
  std::memcpy(&value, RTA_DATA(attribute), std::min<size_t>(sizeof value, RTA_PAYLOAD(attribute)));
  return value;
}

// IFLA_INFO_KIND among the attributes nested in IFLA_LINKINFO; empty when it has none.
std::string_view KindOf(const rtattr* linkInfo) {
  std::string_view kind;
  int length = static_cast<int>(RTA_PAYLOAD(linkInfo));
  for (const auto* nested = static_cast<const rtattr*>(RTA_DATA(linkInfo)); RTA_OK(nested, length);
       nested = RTA_NEXT(nested, length)) {
    if (nested->rta_type == IFLA_INFO_KIND) kind = TextOf(nested);
  }
  return kind;
}

}  // namespace

bool MayBeWireless(const LinkFacts& link) {
  return link.arphrdType == ARPHRD_ETHER && (link.kind.empty() || link.kind == "virt_wifi");
}

uint32_t IanaInterfaceType(uint16_t arphrdType, bool wireless) {
  switch (arphrdType) {
    case ARPHRD_ETHER:
      return wireless ? kTypeIeee80211 : kTypeEthernet;
    case ARPHRD_PPP:
      return kTypePpp;
    case ARPHRD_LOOPBACK:
      return kTypeLoopback;
    case ARPHRD_IEEE80211:
    case ARPHRD_IEEE80211_PRISM:
    case ARPHRD_IEEE80211_RADIOTAP:
      return kTypeIeee80211;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_IP6GRE:
    case ARPHRD_NONE:
      return kTypeTunnel;
    default:
      return kTypeOther;
  }
}

uint32_t WindowsOperStatus(uint8_t operState, uint32_t linkFlags) {
  switch (operState) {
    case IF_OPER_UP:
      return kOperOperational;
    // Links whose driver tracks no state (loopback, many virtual ones) say "unknown"; whether
    // they carry traffic shows in IFF_RUNNING.
    case IF_OPER_UNKNOWN:
      return (linkFlags & IFF_RUNNING) ? kOperOperational : kOperDisconnected;
    case IF_OPER_DOWN:
    case IF_OPER_LOWERLAYERDOWN:
    case IF_OPER_NOTPRESENT:
      return kOperDisconnected;
    // Waiting for an outside event (802.1X, a dial-up peer) before it can pass traffic.
    case IF_OPER_DORMANT:
      return kOperConnecting;
    case IF_OPER_TESTING:
      return kOperUnreachable;
    default:
      return kOperNonOperational;
  }
}

std::optional<LinkFacts> ParseLinkMessage(const nlmsghdr& message) {
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return std::nullopt;
  LinkFacts link;
  const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
  link.family = info->ifi_family;
  link.index = info->ifi_index;
  link.arphrdType = info->ifi_type;
  link.flags = info->ifi_flags;
  link.operState = IF_OPER_UNKNOWN;
  // Signed, as RTA_NEXT needs: a last attribute padded past the end leaves it below zero.
  int length = static_cast<int>(message.nlmsg_len) - static_cast<int>(NLMSG_SPACE(sizeof *info));
  for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    const auto* data = static_cast<const uint8_t*>(RTA_DATA(attribute));
    switch (attribute->rta_type) {
      case IFLA_IFNAME:
        link.name = TextOf(attribute);
        break;
      case IFLA_IFALIAS:
        link.alias = TextOf(attribute);
        break;
      case IFLA_ADDRESS:
        link.address.assign(data, data + RTA_PAYLOAD(attribute));
        break;
      case IFLA_MTU:
        link.mtu = U32Of(attribute);
        link.mtuGiven = true;
        break;
      case IFLA_TXQLEN:
        link.txQueueLength = U32Of(attribute);
        break;
      case IFLA_OPERSTATE:
        if (RTA_PAYLOAD(attribute) >= 1) link.operState = data[0];
        break;
      case IFLA_LINKINFO:
        link.kind = KindOf(attribute);
        break;
      case IFLA_STATS64:
        link.stats.emplace();
        std::memcpy(&*link.stats, data,
                    std::min<size_t>(sizeof *link.stats, RTA_PAYLOAD(attribute)));
        break;
      default:
        break;
    }
  }
  return link;
}

IfRow RowFromLink(const LinkFacts& link, const LinkExtras& extras) {
  IfRow row{};
  WriteUtf16Le(link.name, row.data() + if_row::kName, if_row::kNameUnits);
  Put(row, if_row::kIndex, static_cast<uint32_t>(link.index));
  Put(row, if_row::kType, IanaInterfaceType(link.arphrdType, extras.wireless));
  Put(row, if_row::kMtu, link.mtu);
  // The negotiated speed in bits per second; beyond what 32 bits hold, the most they hold.
  Put(row, if_row::kSpeed,
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t{extras.speedMbps} * 1000000u, UINT32_MAX)));
  const size_t addressBytes = std::min(link.address.size(), if_row::kPhysAddrSize);
  Put(row, if_row::kPhysAddrLen, static_cast<uint32_t>(addressBytes));
  // A link without a hardware address (tun, WireGuard) has no bytes to copy, and maybe no
  // buffer to copy from.
  if (addressBytes > 0) {
    std::memcpy(row.data() + if_row::kPhysAddr, link.address.data(), addressBytes);
  }
  Put(row, if_row::kAdminStatus, (link.flags & IFF_UP) ? kAdminUp : kAdminDown);
  Put(row, if_row::kOperStatus, WindowsOperStatus(link.operState, link.flags));
  // Linux keeps no time of a link's last change of state; the field stays 0.
  Put(row, if_row::kLastChange, 0);
  if (link.stats) WriteCounters(*link.stats, row);
  Put(row, if_row::kOutQLen, link.txQueueLength);

  // The description is the alias the administrator gave the link, else its name, in the narrow
  // text the field holds (UTF-8 here) and ended by a NUL that its length counts, as on Windows.
  const std::string& description = link.alias.empty() ? link.name : link.alias;
  const size_t bytes = std::min(description.size(), if_row::kDescrSize - 1);
  std::memcpy(row.data() + if_row::kDescr, description.data(), bytes);
  Put(row, if_row::kDescrLen, static_cast<uint32_t>(bytes + 1));
  return row;
}

void WriteCounters(const rtnl_link_stats64& stats, IfRow& row) {
  Put(row, if_row::kInOctets, Low32(stats.rx_bytes));
  // Multicast is the kernel's only count of received non-unicast packets; a driver that counts
  // it apart from rx_packets must not make the unicast count wrap below zero.
  Put(row, if_row::kInUcastPkts,
      Low32(stats.rx_packets >= stats.multicast ? stats.rx_packets - stats.multicast : 0));
  Put(row, if_row::kInNUcastPkts, Low32(stats.multicast));
  Put(row, if_row::kInDiscards, Low32(stats.rx_dropped));
  Put(row, if_row::kInErrors, Low32(stats.rx_errors));
  Put(row, if_row::kInUnknownProtos, Low32(stats.rx_nohandler));
  Put(row, if_row::kOutOctets, Low32(stats.tx_bytes));
  Put(row, if_row::kOutUcastPkts, Low32(stats.tx_packets));
  // The kernel does not count sent multicast and broadcast packets apart.
  Put(row, if_row::kOutNUcastPkts, 0);
  Put(row, if_row::kOutDiscards, Low32(stats.tx_dropped));
  Put(row, if_row::kOutErrors, Low32(stats.tx_errors));
}

}  // namespace lintrel
