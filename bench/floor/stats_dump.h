// SPDX-License-Identifier: MIT
#pragma once
// The cheapest way the kernel hands out link counters, as the yardstick of our own readings:
// a bare RTM_GETSTATS dump of IFLA_STATS_LINK_64 on a socket kept open.
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// One dump request, every answer read and every link's received and sent bytes summed, nothing
// else.
class StatsDump {
 public:
  StatsDump() : fd_(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)), buffer_(32768) {}
  ~StatsDump() { close(fd_); }

  // The number of links, or -1 when the dump failed.
  int Run(uint64_t& bytes) {
    struct {
      nlmsghdr header;
      if_stats_msg body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETSTATS;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++sequence_;
    request.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    if (send(fd_, &request, sizeof request, 0) != sizeof request) return -1;
    int links = 0;
    for (;;) {
      const ssize_t received = recv(fd_, buffer_.data(), buffer_.size(), 0);
      if (received <= 0) return -1;
      auto length = static_cast<unsigned int>(received);
      for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer_.data());
           NLMSG_OK(message, length); message = NLMSG_NEXT(message, length)) {
        if (message->nlmsg_type == NLMSG_DONE) return links;
        if (message->nlmsg_type == NLMSG_ERROR) return -1;
        const auto* attribute = reinterpret_cast<const rtattr*>(
            static_cast<const char*>(NLMSG_DATA(message)) + NLMSG_ALIGN(sizeof(if_stats_msg)));
        if (attribute->rta_type == IFLA_STATS_LINK_64) {
          rtnl_link_stats64 stats;
          std::memcpy(&stats, RTA_DATA(attribute), sizeof stats);
          bytes += stats.rx_bytes + stats.tx_bytes;
        }
        ++links;
      }
    }
  }

 private:
  int fd_;
  uint32_t sequence_ = 0;
  std::vector<unsigned char> buffer_;
};
