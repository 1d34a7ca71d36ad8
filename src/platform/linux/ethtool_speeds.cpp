// SPDX-License-Identifier: MIT
#include "platform/linux/ethtool_speeds.h"

#include <sys/socket.h>
// After sys/socket.h, which they need.
#include <linux/ethtool.h>
#include <linux/ethtool_netlink.h>
#include <linux/genetlink.h>

#include <algorithm>

#include "platform/linux/netlink_reply.h"
#include "platform/linux/netlink_socket.h"

namespace lintrel {

std::optional<std::vector<EthtoolSpeeds::Speed>> EthtoolSpeeds::Dump() {
  NetlinkSocket socket(NETLINK_GENERIC, 0);
  if (!socket.IsOpen()) return std::nullopt;
  if (!family_) {
    genlmsghdr question{};
    question.cmd = CTRL_CMD_GETFAMILY;
    question.version = 1;
    std::optional<uint16_t> found;
    const bool answered =
        socket.Dump(GENL_ID_CTRL, &question, sizeof question, [&](const nlmsghdr& message) {
          if (const std::optional<uint16_t> number = FamilyNumberOf(message, ETHTOOL_GENL_NAME)) {
            found = number;
          }
        });
    if (!answered || !found) return std::nullopt;
    family_ = found;
  }

  struct {
    genlmsghdr header;
    nlattr nest;
    nlattr flagsHeader;
    uint32_t flags;
  } request{};
  request.header.cmd = ETHTOOL_MSG_LINKMODES_GET;
  request.header.version = ETHTOOL_GENL_VERSION;
  request.nest.nla_len = static_cast<uint16_t>(2 * sizeof(nlattr) + sizeof request.flags);
  request.nest.nla_type = ETHTOOL_A_LINKMODES_HEADER | NLA_F_NESTED;
  request.flagsHeader.nla_len = static_cast<uint16_t>(sizeof(nlattr) + sizeof request.flags);
  request.flagsHeader.nla_type = ETHTOOL_A_HEADER_FLAGS;
  // The link modes themselves, not wanted here, as bit masks rather than lists of their names.
  request.flags = ETHTOOL_FLAG_COMPACT_BITSETS;
  std::vector<Speed> speeds;
  const bool answered =
      socket.Dump(*family_, &request, sizeof request, [&](const nlmsghdr& message) {
        if (message.nlmsg_type != *family_) return;
        const std::optional<LinkSpeed> link = ParseLinkModesMessage(message);
        if (!link || !link->speedMbps) return;
        const uint32_t mbps = *link->speedMbps;
        if (mbps != 0 && mbps != static_cast<uint32_t>(SPEED_UNKNOWN)) {
          speeds.push_back({link->index, mbps});
        }
      });
  if (!answered) return std::nullopt;
  std::sort(speeds.begin(), speeds.end(),
            [](const Speed& a, const Speed& b) { return a.index < b.index; });
  return speeds;
}

}  // namespace lintrel
