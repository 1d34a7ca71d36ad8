// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/socket.h>
// After sys/socket.h, which they need.
#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/netlink_link_row.h"
#include "platform/if_row_layout.h"
#include "stats/wide_text.h"

namespace lintrel {
namespace {

// An RTM_NEWLINK message as the kernel writes it, built attribute by attribute.
class LinkMessage {
 public:
  LinkMessage(int index, uint16_t arphrdType, uint32_t flags) {
    bytes_.resize(NLMSG_SPACE(sizeof(ifinfomsg)));
    ifinfomsg info{};
    info.ifi_index = index;
    info.ifi_type = arphrdType;
    info.ifi_flags = flags;
    std::memcpy(bytes_.data() + NLMSG_HDRLEN, &info, sizeof info);
  }
  LinkMessage& Add(uint16_t type, const void* data, size_t size) {
    const size_t at = bytes_.size();
    bytes_.resize(at + RTA_SPACE(size));
    rtattr header{static_cast<unsigned short>(RTA_LENGTH(size)), type};
    std::memcpy(bytes_.data() + at, &header, sizeof header);
    std::memcpy(bytes_.data() + at + RTA_LENGTH(0), data, size);
    return *this;
  }
  LinkMessage& Text(uint16_t type, const std::string& text) {
    return Add(type, text.c_str(), text.size() + 1);
  }
  LinkMessage& U32(uint16_t type, uint32_t value) { return Add(type, &value, sizeof value); }
  const nlmsghdr& Header() {
    auto* header = reinterpret_cast<nlmsghdr*>(bytes_.data());
    header->nlmsg_len = static_cast<uint32_t>(bytes_.size());
    header->nlmsg_type = RTM_NEWLINK;
    return *header;
  }

 private:
  std::vector<unsigned char> bytes_;
};

uint32_t Field(const IfRow& row, size_t offset) { return if_row::ReadU32(row.data() + offset); }

std::string Description(const IfRow& row) {
  return std::string(reinterpret_cast<const char*>(row.data() + if_row::kDescr),
                     Field(row, if_row::kDescrLen));
}

TEST(RowFromLink, FillsEveryFieldAsWindowsWouldForSuchALink) {
  const unsigned char address[] = {0x02, 0xFC, 0x00, 0x00, 0x00, 0x01};
  const uint8_t up = IF_OPER_UP;
  LinkMessage message(4, ARPHRD_ETHER, IFF_UP | IFF_RUNNING);
  message.Text(IFLA_IFNAME, "eth0")
      .Add(IFLA_ADDRESS, address, sizeof address)
      .U32(IFLA_MTU, 1400)
      .U32(IFLA_TXQLEN, 1000)
      .Add(IFLA_OPERSTATE, &up, 1);

  const IfRow row = RowFromLink(*ParseLinkMessage(message.Header()), {false, 1000});

  EXPECT_EQ(Utf8FromUtf16Le(row.data() + if_row::kName, 5), std::string("eth0\0", 5));
  EXPECT_EQ(Field(row, if_row::kIndex), 4u);
  EXPECT_EQ(Field(row, if_row::kType), 6u);
  EXPECT_EQ(Field(row, if_row::kMtu), 1400u);
  EXPECT_EQ(Field(row, if_row::kSpeed), 1000000000u);
  EXPECT_EQ(Field(row, if_row::kPhysAddrLen), 6u);
  EXPECT_EQ(std::memcmp(row.data() + if_row::kPhysAddr, address, 6), 0);
  EXPECT_EQ(Field(row, if_row::kAdminStatus), 1u);
  EXPECT_EQ(Field(row, if_row::kOperStatus), 5u);
  EXPECT_EQ(Field(row, if_row::kLastChange), 0u);
  EXPECT_EQ(Field(row, if_row::kOutQLen), 1000u);
  EXPECT_EQ(Description(row), std::string("eth0\0", 5));
}

TEST(RowFromLink, DescriptionIsTheAliasWhenSetCutToTheFieldWithItsNul) {
  const struct {
    std::string alias;
    std::string description;
  } cases[] = {
      {"", std::string("wlan0\0", 6)},
      {"Upstairs Wi-Fi", std::string("Upstairs Wi-Fi\0", 15)},
      {std::string(300, 'a'), std::string(255, 'a') + '\0'},
  };
  for (const auto& c : cases) {
    LinkMessage message(3, ARPHRD_ETHER, 0);
    message.Text(IFLA_IFNAME, "wlan0");
    if (!c.alias.empty()) message.Text(IFLA_IFALIAS, c.alias);
    EXPECT_EQ(Description(RowFromLink(*ParseLinkMessage(message.Header()), {})), c.description)
        << c.alias;
  }
}

TEST(RowFromLink, AddressAndSpeedAreCutToWhatTheirFieldsHold) {
  unsigned char longAddress[20];
  for (unsigned char i = 0; i < sizeof longAddress; ++i) longAddress[i] = i;
  LinkMessage withLong(5, ARPHRD_INFINIBAND, IFF_UP);
  withLong.Add(IFLA_ADDRESS, longAddress, sizeof longAddress);
  const IfRow longRow = RowFromLink(*ParseLinkMessage(withLong.Header()), {false, 10000});
  EXPECT_EQ(Field(longRow, if_row::kPhysAddrLen), 8u);
  EXPECT_EQ(std::memcmp(longRow.data() + if_row::kPhysAddr, longAddress, 8), 0);
  EXPECT_EQ(Field(longRow, if_row::kSpeed), 4294967295u);

  LinkMessage tunnel(6, ARPHRD_NONE, 0);
  const IfRow tunnelRow = RowFromLink(*ParseLinkMessage(tunnel.Header()), {});
  EXPECT_EQ(Field(tunnelRow, if_row::kPhysAddrLen), 0u);
  EXPECT_EQ(Field(tunnelRow, if_row::kSpeed), 0u);
  EXPECT_EQ(Field(tunnelRow, if_row::kAdminStatus), 2u);
  EXPECT_EQ(Field(tunnelRow, if_row::kType), 131u);
}

TEST(RowFromLink, CountersAreTheLow32BitsOfTheKernelsStatistics) {
  rtnl_link_stats64 stats{};
  stats.rx_bytes = (uint64_t{1} << 32) + 5;
  stats.rx_packets = 100;
  stats.multicast = 30;
  stats.rx_dropped = 2;
  stats.rx_errors = 3;
  stats.rx_nohandler = 4;
  stats.tx_bytes = (uint64_t{7} << 32) + 4294967295u;
  stats.tx_packets = 50;
  stats.tx_dropped = 6;
  stats.tx_errors = 7;
  LinkMessage message(2, ARPHRD_ETHER, 0);
  message.Add(IFLA_STATS64, &stats, sizeof stats);

  IfRow row = RowFromLink(*ParseLinkMessage(message.Header()), {});

  EXPECT_EQ(Field(row, if_row::kInOctets), 5u);
  EXPECT_EQ(Field(row, if_row::kInUcastPkts), 70u);
  EXPECT_EQ(Field(row, if_row::kInNUcastPkts), 30u);
  EXPECT_EQ(Field(row, if_row::kInDiscards), 2u);
  EXPECT_EQ(Field(row, if_row::kInErrors), 3u);
  EXPECT_EQ(Field(row, if_row::kInUnknownProtos), 4u);
  EXPECT_EQ(Field(row, if_row::kOutOctets), 4294967295u);
  EXPECT_EQ(Field(row, if_row::kOutUcastPkts), 50u);
  EXPECT_EQ(Field(row, if_row::kOutNUcastPkts), 0u);
  EXPECT_EQ(Field(row, if_row::kOutDiscards), 6u);
  EXPECT_EQ(Field(row, if_row::kOutErrors), 7u);

  // A driver that counts multicast apart from rx_packets.
  stats.rx_packets = 10;
  WriteCounters(stats, row);
  EXPECT_EQ(Field(row, if_row::kInUcastPkts), 0u);
  EXPECT_EQ(Field(row, if_row::kInNUcastPkts), 30u);
}

TEST(IanaInterfaceType, MapsLinkKindsToTheTypesWindowsReports) {
  const struct {
    uint16_t arphrd;
    bool wireless;
    uint32_t type;
  } cases[] = {
      {ARPHRD_ETHER, false, 6},     {ARPHRD_ETHER, true, 71},      {ARPHRD_PPP, false, 23},
      {ARPHRD_LOOPBACK, false, 24}, {ARPHRD_IEEE80211, false, 71}, {ARPHRD_TUNNEL, false, 131},
      {ARPHRD_TUNNEL6, false, 131}, {ARPHRD_SIT, false, 131},      {ARPHRD_IPGRE, false, 131},
      {ARPHRD_NONE, false, 131},    {ARPHRD_INFINIBAND, false, 1}, {ARPHRD_CAN, false, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IanaInterfaceType(c.arphrd, c.wireless), c.type) << c.arphrd << " " << c.wireless;
  }
}

TEST(MayBeWireless, OnlyALinkOfItsDriversOwnOrAVirtualWiFiOneWithEthernetFraming) {
  const struct {
    uint16_t arphrdType;
    const char* kind;  // none: the message has no IFLA_LINKINFO at all
    bool mayBe;
  } cases[] = {
      {ARPHRD_ETHER, nullptr, true},       // a network card's, wired or not
      {ARPHRD_ETHER, "veth", false},
      {ARPHRD_ETHER, "bridge", false},
      {ARPHRD_ETHER, "virt_wifi", true},
      {ARPHRD_LOOPBACK, nullptr, false},
      {ARPHRD_IEEE80211_RADIOTAP, nullptr, false},  // its type says wireless already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind != nullptr ? c.kind : "no kind");
    LinkMessage message(3, c.arphrdType, IFF_UP);
    message.Text(IFLA_IFNAME, "link0");
    if (c.kind != nullptr) {
      // IFLA_INFO_KIND nested in IFLA_LINKINFO, beside the kind's own data.
      const std::string kind = c.kind;
      std::vector<unsigned char> info(RTA_SPACE(kind.size() + 1) + RTA_SPACE(4), 0);
      const rtattr kindHeader{static_cast<unsigned short>(RTA_LENGTH(kind.size() + 1)),
                              IFLA_INFO_KIND};
      std::memcpy(info.data(), &kindHeader, sizeof kindHeader);
      std::memcpy(info.data() + RTA_LENGTH(0), kind.c_str(), kind.size() + 1);
      const rtattr dataHeader{static_cast<unsigned short>(RTA_LENGTH(4)), IFLA_INFO_DATA};
      std::memcpy(info.data() + RTA_SPACE(kind.size() + 1), &dataHeader, sizeof dataHeader);
      message.Add(IFLA_LINKINFO, info.data(), info.size());
    }
    const std::optional<LinkFacts> link = ParseLinkMessage(message.Header());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, c.kind != nullptr ? c.kind : "");
    EXPECT_EQ(MayBeWireless(*link), c.mayBe);
  }
}

TEST(WindowsOperStatus, MapsTheKernelsOperationalStateToWindowsNumbers) {
  const struct {
    uint8_t operState;
    uint32_t flags;
    uint32_t status;
  } cases[] = {
      {IF_OPER_UP, IFF_UP | IFF_RUNNING, 5},
      {IF_OPER_UNKNOWN, IFF_UP | IFF_RUNNING, 5},  // loopback
      {IF_OPER_UNKNOWN, IFF_UP, 2},
      {IF_OPER_UNKNOWN, 0, 2},
      {IF_OPER_DOWN, 0, 2},
      {IF_OPER_LOWERLAYERDOWN, IFF_UP, 2},
      {IF_OPER_NOTPRESENT, IFF_UP, 2},
      {IF_OPER_DORMANT, IFF_UP, 3},
      {IF_OPER_TESTING, IFF_UP, 1},
      {200, IFF_UP, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsOperStatus(c.operState, c.flags), c.status) << int{c.operState};
  }
}

}  // namespace
}  // namespace lintrel
