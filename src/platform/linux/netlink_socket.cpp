// SPDX-License-Identifier: MIT
#include "platform/linux/netlink_socket.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>
// After sys/socket.h, which it needs.
#include <linux/rtnetlink.h>

#include <cstring>

namespace lintrel {
namespace {

// The kernel fills dump datagrams up to the largest buffer a reader has offered, but no further
// than this, unless one link's message alone needs more; a buffer of this size takes all the
// others whole.
constexpr size_t kAnswerBufferSize = 32768;

// One question of the given type for each index, all of one length and numbered alike, to go in
// one datagram; `fill` writes what follows each header.
template <typename Asked, typename Fill>
std::vector<Asked> Questions(uint16_t type, uint32_t sequence, const int32_t* indexes,
                             size_t count, Fill fill) {
  std::vector<Asked> questions(count);
  for (size_t n = 0; n < count; ++n) {
    Asked& asked = questions[n];
    asked.header.nlmsg_len = sizeof asked;
    asked.header.nlmsg_type = type;
    asked.header.nlmsg_flags = NLM_F_REQUEST;
    asked.header.nlmsg_seq = sequence;
    fill(asked, indexes[n]);
  }
  return questions;
}

}  // namespace

NetlinkSocket::NetlinkSocket(int protocol, uint32_t groups) {
  const int flags = SOCK_RAW | SOCK_CLOEXEC | (groups != 0 ? SOCK_NONBLOCK : 0);
  fd_ = socket(AF_NETLINK, flags, protocol);
  if (fd_ < 0) {
    Fail("netlink socket", errno);
    return;
  }
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = groups;
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    Fail("netlink bind", errno);
    close(fd_);
    fd_ = -1;
    return;
  }
  buffer_.resize(kAnswerBufferSize);
}

NetlinkSocket::~NetlinkSocket() {
  if (fd_ >= 0) close(fd_);
}

bool NetlinkSocket::SendDumpRequest(uint16_t type, const void* request, size_t requestSize) {
  struct {
    nlmsghdr header;
    unsigned char body[64];
  } message{};
  if (requestSize > sizeof message.body) return Fail("netlink request too long", 0);
  message.header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(requestSize));
  message.header.nlmsg_type = type;
  message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  message.header.nlmsg_seq = ++sequence_;
  std::memcpy(message.body, request, requestSize);
  return Send(&message, message.header.nlmsg_len);
}

bool NetlinkSocket::SendQuestions(Question question, const int32_t* indexes, size_t count) {
  if (question == Question::kLink) {
    struct LinkQuestion {
      nlmsghdr header;
      ifinfomsg link;
      rtattr maskHeader;
      uint32_t mask;
    };
    const auto questions = Questions<LinkQuestion>(
        RTM_GETLINK, sequence_, indexes, count, [](LinkQuestion& asked, int32_t index) {
          asked.link.ifi_family = AF_UNSPEC;
          asked.link.ifi_index = index;
          asked.maskHeader.rta_len = RTA_LENGTH(sizeof asked.mask);
          asked.maskHeader.rta_type = IFLA_EXT_MASK;
          // The counters come from the statistics dump; leaving them out halves the kernel's
          // work.
          asked.mask = RTEXT_FILTER_SKIP_STATS;
        });
    return Send(questions.data(), count * sizeof(LinkQuestion));
  }
  struct CountersQuestion {
    nlmsghdr header;
    if_stats_msg stats;
  };
  const auto questions = Questions<CountersQuestion>(
      RTM_GETSTATS, sequence_, indexes, count, [](CountersQuestion& asked, int32_t index) {
        asked.stats.family = AF_UNSPEC;
        asked.stats.ifindex = static_cast<uint32_t>(index);
        asked.stats.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
      });
  return Send(questions.data(), count * sizeof(CountersQuestion));
}

bool NetlinkSocket::Send(const void* datagram, size_t length) {
  if (fd_ < 0) return false;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  for (;;) {
    const ssize_t sent = sendto(fd_, datagram, length, 0,
                                reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    if (sent == static_cast<ssize_t>(length)) return true;
    if (sent < 0 && errno == EINTR) continue;
    return Fail("netlink send", sent < 0 ? errno : EMSGSIZE);
  }
}

long NetlinkSocket::ReceiveAnswer() {
  for (;;) {
    // A datagram of a dump cannot be asked for again, so it is not received before the buffer
    // holds it: with MSG_TRUNC a look through an empty buffer tells its whole length.
    const ssize_t length = recv(fd_, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    if (length >= 0) {
      if (static_cast<size_t>(length) > buffer_.size()) buffer_.resize(static_cast<size_t>(length));
      const ssize_t received = recv(fd_, buffer_.data(), buffer_.size(), MSG_TRUNC);
      // The datagram received is the one looked at: a queue grows at its end only.
      if (received >= 0 && static_cast<size_t>(received) <= buffer_.size()) return received;
      if (received >= 0) errno = EMSGSIZE;
    }
    if (errno != EINTR) {
      Fail("netlink receive", errno);
      return -1;
    }
  }
}

bool NetlinkSocket::AnnouncementWaiting() const {
  unsigned char byte = 0;
  for (;;) {
    if (recv(fd_, &byte, sizeof byte, MSG_PEEK | MSG_DONTWAIT) >= 0) return true;
    if (errno != EINTR) return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

long NetlinkSocket::ReceiveQueued(bool& lost) {
  for (;;) {
    // MSG_TRUNC makes a datagram larger than the buffer show its real length instead of
    // arriving cut. That one is lost, which the caller makes good with a full dump, and the
    // buffer grows so that the next of its length fits: one call a datagram, not two.
    const ssize_t received =
        recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (received >= 0) {
      if (static_cast<size_t>(received) <= buffer_.size()) return static_cast<long>(received);
      lost = true;
      buffer_.resize(static_cast<size_t>(received));
    } else if (errno == ENOBUFS) {
      lost = true;  // the queue overflowed; it may still hold later datagrams
    } else if (errno != EINTR) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) lost = true;
      return -1;
    }
  }
}

bool NetlinkSocket::Fail(const char* what, int error) {
  failure_ = what;
  if (error != 0) failure_ += std::string(": ") + std::strerror(error);
  return false;
}

}  // namespace lintrel
