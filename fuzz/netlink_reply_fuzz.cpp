// SPDX-License-Identifier: MIT
// The netlink answer walk and the link and statistics parsers on arbitrary datagrams. The
// datagram and every message handed on sit in buffers of their exact size, so AddressSanitizer
// sees any read past either; the walk, the facts of each message and the rows made of them are
// checked against a model of the wire format.
//
// Input: one byte, the sequence number of the dump the datagram answers; then the datagram.
#include <sys/socket.h>
// After sys/socket.h, which it needs.
#include <linux/ethtool_netlink.h>
#include <linux/genetlink.h>
#include <linux/if.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/netlink_link_row.h"
#include "platform/linux/netlink_reply.h"
#include "platform/if_row_layout.h"

namespace {

namespace if_row = lintrel::if_row;

constexpr size_t kHeader = sizeof(nlmsghdr);

size_t Align4(size_t length) { return (length + 3) & ~size_t{3}; }

uint16_t U16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t U32(const unsigned char* at) { return if_row::ReadU32(at); }

// Bytes of their own, of exactly their size.
struct Bytes {
  explicit Bytes(const unsigned char* from, size_t size)
      : data(std::make_unique<unsigned char[]>(size)), size(size) {
    std::copy_n(from, size, data.get());
  }
  std::unique_ptr<unsigned char[]> data;
  size_t size;
};

struct WalkModel {
  lintrel::DumpWalk::Result result = lintrel::DumpWalk::kMore;
  bool interrupted = false;
  int error = 0;
  std::vector<size_t> messages;  // where each message handed on starts
};

// Whole messages one after the other, each at a 4-byte boundary; a length that does not fit its
// header or the datagram is an error; NLMSG_DONE and NLMSG_ERROR of the dump end the walk.
WalkModel Walk(const unsigned char* datagram, size_t length, uint32_t sequence) {
  WalkModel walk;
  for (size_t at = 0; at + kHeader <= length;) {
    const unsigned char* message = datagram + at;
    const uint32_t messageLength = U32(message);
    if (messageLength < kHeader || messageLength > length - at) {
      walk.result = lintrel::DumpWalk::kError;
      return walk;
    }
    if (U32(message + 8) == sequence) {
      walk.interrupted = walk.interrupted || (U16(message + 6) & NLM_F_DUMP_INTR);
      if (U16(message + 4) == NLMSG_DONE) {
        walk.result = lintrel::DumpWalk::kDone;
        return walk;
      }
      if (U16(message + 4) == NLMSG_ERROR) {
        walk.result = lintrel::DumpWalk::kError;
        // A negative 32-bit code right after the header, when the message holds it.
        if (messageLength >= kHeader + 4) {
          const auto code = static_cast<int32_t>(U32(message + kHeader));
          if (code < 0 && code != INT32_MIN) walk.error = -code;
        }
        return walk;
      }
      walk.messages.push_back(at);
    }
    at += Align4(messageLength);
  }
  return walk;
}

struct Attribute {
  uint16_t type;
  const unsigned char* payload;
  size_t size;
};

// The attributes of the `size` bytes at `bytes`, as far as each lies whole within them.
std::vector<Attribute> AttributesIn(const unsigned char* bytes, size_t size) {
  std::vector<Attribute> attributes;
  for (size_t at = 0; at + 4 <= size;) {
    const uint16_t length = U16(bytes + at);
    if (length < 4 || length > size - at) break;
    attributes.push_back({U16(bytes + at + 2), bytes + at + 4, static_cast<size_t>(length - 4)});
    at += Align4(length);
  }
  return attributes;
}

// The attributes from `at` to the message's end.
std::vector<Attribute> Attributes(const Bytes& message, size_t at) {
  if (at > message.size) return {};
  return AttributesIn(message.data.get() + at, message.size - at);
}

// An attribute's type without the nesting and byte-order flags of its top two bits.
uint16_t TypeOf(const Attribute& attribute) { return attribute.type & 0x3FFF; }

std::string TextOf(const Attribute& attribute) {
  const auto* text = reinterpret_cast<const char*>(attribute.payload);
  return std::string(text, std::find(text, text + attribute.size, '\0'));
}

// The first bytes of the payload, the rest zeros.
template <typename T>
T Prefix(const Attribute& attribute) {
  T value{};
  std::memcpy(&value, attribute.payload, std::min(sizeof value, attribute.size));
  return value;
}

void CheckCounters(const rtnl_link_stats64& stats, const lintrel::IfRow& row) {
  auto at = [&row](size_t offset) { return U32(row.data() + offset); };
  FUZZ_CHECK(at(if_row::kInOctets) == static_cast<uint32_t>(stats.rx_bytes));
  FUZZ_CHECK(at(if_row::kOutOctets) == static_cast<uint32_t>(stats.tx_bytes));
  FUZZ_CHECK(at(if_row::kInNUcastPkts) == static_cast<uint32_t>(stats.multicast));
  FUZZ_CHECK(at(if_row::kOutUcastPkts) == static_cast<uint32_t>(stats.tx_packets));
  const uint64_t unicast =
      stats.rx_packets >= stats.multicast ? stats.rx_packets - stats.multicast : 0;
  FUZZ_CHECK(at(if_row::kInUcastPkts) == static_cast<uint32_t>(unicast));
}

void CheckLinkMessage(const Bytes& message) {
  const auto facts =
      lintrel::ParseLinkMessage(*reinterpret_cast<const nlmsghdr*>(message.data.get()));
  FUZZ_CHECK(facts.has_value() == (message.size >= NLMSG_LENGTH(sizeof(ifinfomsg))));
  if (!facts) return;
  const unsigned char* info = message.data.get() + kHeader;
  FUZZ_CHECK(facts->arphrdType == U16(info + 2));
  FUZZ_CHECK(facts->index == static_cast<int32_t>(U32(info + 4)));
  FUZZ_CHECK(facts->flags == U32(info + 8));

  // The last of each attribute counts.
  lintrel::LinkFacts expected;
  expected.operState = IF_OPER_UNKNOWN;
  for (const Attribute& attribute : Attributes(message, NLMSG_SPACE(sizeof(ifinfomsg)))) {
    switch (attribute.type) {
      case IFLA_IFNAME:
        expected.name = TextOf(attribute);
        break;
      case IFLA_IFALIAS:
        expected.alias = TextOf(attribute);
        break;
      case IFLA_ADDRESS:
        expected.address.assign(attribute.payload, attribute.payload + attribute.size);
        break;
      case IFLA_MTU:
        expected.mtu = Prefix<uint32_t>(attribute);
        break;
      case IFLA_TXQLEN:
        expected.txQueueLength = Prefix<uint32_t>(attribute);
        break;
      case IFLA_OPERSTATE:
        if (attribute.size >= 1) expected.operState = attribute.payload[0];
        break;
      case IFLA_STATS64:
        expected.stats = Prefix<rtnl_link_stats64>(attribute);
        break;
      case IFLA_LINKINFO:
        expected.kind.clear();
        for (const Attribute& nested : AttributesIn(attribute.payload, attribute.size)) {
          if (nested.type == IFLA_INFO_KIND) expected.kind = TextOf(nested);
        }
        break;
    }
  }
  FUZZ_CHECK(facts->kind == expected.kind);
  FUZZ_CHECK(facts->name == expected.name && facts->alias == expected.alias);
  FUZZ_CHECK(facts->address == expected.address);
  FUZZ_CHECK(facts->mtu == expected.mtu && facts->txQueueLength == expected.txQueueLength);
  FUZZ_CHECK(facts->operState == expected.operState);
  FUZZ_CHECK(facts->stats.has_value() == expected.stats.has_value());
  if (expected.stats) {
    FUZZ_CHECK(std::memcmp(&*facts->stats, &*expected.stats, sizeof *expected.stats) == 0);
  }

  const lintrel::IfRow row = lintrel::RowFromLink(*facts, {});
  FUZZ_CHECK(U32(row.data() + if_row::kIndex) == static_cast<uint32_t>(facts->index));
  FUZZ_CHECK(U32(row.data() + if_row::kMtu) == facts->mtu);
  const size_t addressBytes = std::min<size_t>(facts->address.size(), if_row::kPhysAddrSize);
  FUZZ_CHECK(U32(row.data() + if_row::kPhysAddrLen) == addressBytes);
  FUZZ_CHECK(std::equal(facts->address.begin(), facts->address.begin() + addressBytes,
                        row.begin() + if_row::kPhysAddr));
  // The description, the alias or else the name, cut to leave room for its NUL, which counts.
  const std::string& description = facts->alias.empty() ? facts->name : facts->alias;
  const size_t descrBytes = std::min<size_t>(description.size(), if_row::kDescrSize - 1);
  FUZZ_CHECK(U32(row.data() + if_row::kDescrLen) == descrBytes + 1);
  FUZZ_CHECK(std::memcmp(description.data(), row.data() + if_row::kDescr, descrBytes) == 0);
  FUZZ_CHECK(row[if_row::kDescr + descrBytes] == 0);
  if (facts->stats) CheckCounters(*facts->stats, row);
}

void CheckStatsMessage(const Bytes& message) {
  const auto statistics =
      lintrel::ParseStatsMessage(*reinterpret_cast<const nlmsghdr*>(message.data.get()));
  FUZZ_CHECK(statistics.has_value() == (message.size >= NLMSG_LENGTH(sizeof(if_stats_msg))));
  if (!statistics) return;
  FUZZ_CHECK(statistics->index == static_cast<int32_t>(U32(message.data.get() + kHeader + 4)));
  std::optional<rtnl_link_stats64> expected;
  for (const Attribute& attribute : Attributes(message, NLMSG_SPACE(sizeof(if_stats_msg)))) {
    if (attribute.type == IFLA_STATS_LINK_64) expected = Prefix<rtnl_link_stats64>(attribute);
  }
  FUZZ_CHECK(statistics->stats.has_value() == expected.has_value());
  if (!expected) return;
  FUZZ_CHECK(std::memcmp(&*statistics->stats, &*expected, sizeof *expected) == 0);
  lintrel::IfRow row{};
  lintrel::WriteCounters(*statistics->stats, row);
  CheckCounters(*statistics->stats, row);
}

// The generic-netlink answers: a link's speed in the ethtool family's link modes, and a
// family's number in the controller's description of it.
void CheckGenericMessage(const Bytes& message) {
  const auto& header = *reinterpret_cast<const nlmsghdr*>(message.data.get());
  const auto link = lintrel::ParseLinkModesMessage(header);
  const auto number = lintrel::FamilyNumberOf(header, "ethtool");
  constexpr size_t kGenericHeader = kHeader + 4;
  if (message.size < kGenericHeader) {
    FUZZ_CHECK(!link && !number);
    return;
  }
  std::optional<uint32_t> index, speed, family;
  bool named = false;
  for (const Attribute& attribute : Attributes(message, kGenericHeader)) {
    switch (TypeOf(attribute)) {
      case ETHTOOL_A_LINKMODES_HEADER:  // CTRL_ATTR_FAMILY_ID too: both are number 1
        family = Prefix<uint16_t>(attribute);
        for (const Attribute& nested : AttributesIn(attribute.payload, attribute.size)) {
          if (TypeOf(nested) == ETHTOOL_A_HEADER_DEV_INDEX) index = Prefix<uint32_t>(nested);
        }
        break;
      case ETHTOOL_A_LINKMODES_SPEED:
        speed = Prefix<uint32_t>(attribute);
        break;
      case CTRL_ATTR_FAMILY_NAME:
        named = TextOf(attribute) == "ethtool";
        break;
    }
  }
  FUZZ_CHECK(link.has_value() == index.has_value());
  if (link) {
    FUZZ_CHECK(link->index == static_cast<int32_t>(*index));
    FUZZ_CHECK(link->speedMbps == speed);
  }
  FUZZ_CHECK(number.has_value() == (named && family.has_value()));
  if (number) FUZZ_CHECK(*number == *family);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t sequence = data[0];
  const Bytes datagram(data + 1, size - 1);

  std::vector<const nlmsghdr*> handed;
  const lintrel::DumpWalk walk =
      lintrel::WalkDumpDatagram(datagram.data.get(), datagram.size, sequence,
                                [&handed](const nlmsghdr& message) { handed.push_back(&message); });

  const WalkModel model = Walk(datagram.data.get(), datagram.size, sequence);
  FUZZ_CHECK(walk.result == model.result);
  FUZZ_CHECK(walk.interrupted == model.interrupted);
  FUZZ_CHECK(walk.error == model.error);
  FUZZ_CHECK(handed.size() == model.messages.size());
  for (size_t i = 0; i < handed.size(); ++i) {
    const auto* start = reinterpret_cast<const unsigned char*>(handed[i]);
    FUZZ_CHECK(start == datagram.data.get() + model.messages[i]);
    // Each message alone, in a buffer of its own length: both parsers, whatever its type, as
    // either dump could have brought it.
    const Bytes message(start, U32(start));
    CheckLinkMessage(message);
    CheckStatsMessage(message);
    CheckGenericMessage(message);
  }
  return 0;
}
