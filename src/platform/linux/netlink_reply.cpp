// SPDX-License-Identifier: MIT
#include "platform/linux/netlink_reply.h"

#include <sys/socket.h>
// After sys/socket.h, which it needs.
#include <linux/rtnetlink.h>

#include <errno.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace lintrel {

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

std::optional<int32_t> GoneLinkOfAnswer(const nlmsghdr& message) {
  // The kernel's error answer repeats the question after its own header: the index is there.
  constexpr size_t kQuestionEnd = NLMSG_LENGTH(sizeof(nlmsgerr) + sizeof(ifinfomsg));
  if (message.nlmsg_type != NLMSG_ERROR || message.nlmsg_len < kQuestionEnd) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(NLMSG_DATA(&message));
  nlmsgerr error;
  std::memcpy(&error, bytes, sizeof error);
  ifinfomsg question;
  std::memcpy(&question, bytes + sizeof error, sizeof question);
  if (error.error != -ENODEV || error.msg.nlmsg_type != RTM_GETLINK) return std::nullopt;
  return question.ifi_index;
}

}  // namespace lintrel
