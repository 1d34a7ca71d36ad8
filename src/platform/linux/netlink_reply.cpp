// SPDX-License-Identifier: MIT
#include "platform/linux/netlink_reply.h"

#include <sys/socket.h>
// After sys/socket.h, which it needs.
#include <linux/ethtool_netlink.h>
#include <linux/genetlink.h>
#include <linux/rtnetlink.h>

#include <errno.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace lintrel {
namespace {

// Calls onAttribute(type, payload, size) for each whole attribute of the `length` bytes at `at`
// (4-byte aligned), with the nesting and byte-order flags cleared from its type.
template <typename OnAttribute>
void ForEachAttribute(const unsigned char* at, int length, OnAttribute&& onAttribute) {
  // Signed, as RTA_NEXT needs: a last attribute padded past the end leaves it below zero.
  for (const auto* attribute = reinterpret_cast<const rtattr*>(at); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    onAttribute(static_cast<uint16_t>(attribute->rta_type & NLA_TYPE_MASK),
                static_cast<const unsigned char*>(RTA_DATA(attribute)),
                static_cast<size_t>(RTA_PAYLOAD(attribute)));
  }
}

// The attributes after a generic-netlink message's own header.
template <typename OnAttribute>
void ForEachGenericAttribute(const nlmsghdr& message, OnAttribute&& onAttribute) {
  ForEachAttribute(static_cast<const unsigned char*>(NLMSG_DATA(&message)) + GENL_HDRLEN,
                   static_cast<int>(message.nlmsg_len) - static_cast<int>(NLMSG_LENGTH(GENL_HDRLEN)),
                   onAttribute);
}

// The payload's first bytes, the rest of the value zeros.
template <typename T>
T PrefixOf(const unsigned char* payload, size_t size) {
  T value{};
  std::memcpy(&value, payload, std::min(sizeof value, size));
  return value;
}

}  // namespace

std::optional<LinkStatistics> ParseStatsMessage(const nlmsghdr& message) {
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof(if_stats_msg))) return std::nullopt;
  const auto* header = static_cast<const if_stats_msg*>(NLMSG_DATA(&message));
  LinkStatistics statistics;
  statistics.index = static_cast<int32_t>(header->ifindex);
  const auto* attribute = reinterpret_cast<const rtattr*>(
      static_cast<const unsigned char*>(NLMSG_DATA(&message)) + NLMSG_ALIGN(sizeof *header));
  // Signed, as RTA_NEXT needs: a last attribute padded past the end leaves it below zero.
  int length = static_cast<int>(message.nlmsg_len) - static_cast<int>(NLMSG_SPACE(sizeof *header));
  for (; RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
    if (attribute->rta_type != IFLA_STATS_LINK_64) continue;
    rtnl_link_stats64 stats{};
    std::memcpy(&stats, RTA_DATA(attribute),
                std::min<size_t>(sizeof stats, RTA_PAYLOAD(attribute)));
    statistics.stats = stats;
  }
  return statistics;
}

int ErrnoOfAnswer(const nlmsghdr& message) {
  int error = 0;
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof error)) return 0;
  std::memcpy(&error, NLMSG_DATA(&message), sizeof error);
  // The kernel's codes are negative errno values; INT_MIN has no positive counterpart.
  return error < 0 && error != INT_MIN ? -error : 0;
}

std::optional<LinkSpeed> ParseLinkModesMessage(const nlmsghdr& message) {
  if (message.nlmsg_len < NLMSG_LENGTH(GENL_HDRLEN)) return std::nullopt;
  LinkSpeed link;
  std::optional<uint32_t> index;
  ForEachGenericAttribute(message, [&](uint16_t type, const unsigned char* payload, size_t size) {
    if (type == ETHTOOL_A_LINKMODES_SPEED) link.speedMbps = PrefixOf<uint32_t>(payload, size);
    if (type != ETHTOOL_A_LINKMODES_HEADER) return;
    ForEachAttribute(payload, static_cast<int>(size),
                     [&](uint16_t inner, const unsigned char* value, size_t valueSize) {
                       if (inner == ETHTOOL_A_HEADER_DEV_INDEX) {
                         index = PrefixOf<uint32_t>(value, valueSize);
                       }
                     });
  });
  if (!index) return std::nullopt;
  link.index = static_cast<int32_t>(*index);
  return link;
}

std::optional<uint16_t> FamilyNumberOf(const nlmsghdr& message, std::string_view name) {
  if (message.nlmsg_len < NLMSG_LENGTH(GENL_HDRLEN)) return std::nullopt;
  std::optional<uint16_t> number;
  bool named = false;
  ForEachGenericAttribute(message, [&](uint16_t type, const unsigned char* payload, size_t size) {
    if (type == CTRL_ATTR_FAMILY_ID) number = PrefixOf<uint16_t>(payload, size);
    if (type == CTRL_ATTR_FAMILY_NAME) {
      const auto* text = reinterpret_cast<const char*>(payload);
      named = std::string_view(text, strnlen(text, size)) == name;
    }
  });
  return named ? number : std::nullopt;
}

std::optional<int32_t> GoneLinkOfAnswer(const nlmsghdr& message) {
  // The kernel's error answer repeats the question after its own header: the index is there.
  constexpr size_t kErrorEnd = NLMSG_LENGTH(sizeof(nlmsgerr));
  if (message.nlmsg_type != NLMSG_ERROR || message.nlmsg_len < kErrorEnd) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(NLMSG_DATA(&message));
  nlmsgerr error;
  std::memcpy(&error, bytes, sizeof error);
  if (error.error != -ENODEV) return std::nullopt;
  const size_t asked = message.nlmsg_len - kErrorEnd;
  if (error.msg.nlmsg_type == RTM_GETLINK && asked >= sizeof(ifinfomsg)) {
    ifinfomsg question;
    std::memcpy(&question, bytes + sizeof error, sizeof question);
    return question.ifi_index;
  }
  if (error.msg.nlmsg_type == RTM_GETSTATS && asked >= sizeof(if_stats_msg)) {
    if_stats_msg question;
    std::memcpy(&question, bytes + sizeof error, sizeof question);
    return static_cast<int32_t>(question.ifindex);
  }
  return std::nullopt;
}

}  // namespace lintrel
