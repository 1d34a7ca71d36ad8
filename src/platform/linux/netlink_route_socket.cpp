#include "platform/linux/netlink_route_socket.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace lintrel {
namespace {

// The kernel fills dump datagrams up to the largest buffer a reader has offered, but no further
// than this; a buffer of this size takes every datagram whole.
constexpr size_t kAnswerBufferSize = 32768;

}  // namespace

NetlinkRouteSocket::NetlinkRouteSocket(uint32_t groups) {
  const int flags = SOCK_RAW | SOCK_CLOEXEC | (groups != 0 ? SOCK_NONBLOCK : 0);
  fd_ = socket(AF_NETLINK, flags, NETLINK_ROUTE);
  if (fd_ < 0) return;
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = groups;
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  if (groups == 0) buffer_.resize(kAnswerBufferSize);
}

NetlinkRouteSocket::~NetlinkRouteSocket() {
  if (fd_ >= 0) close(fd_);
}

bool NetlinkRouteSocket::SendDumpRequest(uint16_t type, const void* request, size_t requestSize) {
  if (fd_ < 0) return false;
  struct {
    nlmsghdr header;
    unsigned char body[64];
  } message{};
  if (requestSize > sizeof message.body) return false;
  message.header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(requestSize));
  message.header.nlmsg_type = type;
  message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  message.header.nlmsg_seq = ++sequence_;
  std::memcpy(message.body, request, requestSize);

  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  for (;;) {
    const ssize_t sent = sendto(fd_, &message, message.header.nlmsg_len, 0,
                                reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    if (sent == static_cast<ssize_t>(message.header.nlmsg_len)) return true;
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

long NetlinkRouteSocket::ReceiveAnswer() {
  for (;;) {
    // MSG_TRUNC makes a datagram larger than the buffer show its real length instead of
    // arriving cut.
    const ssize_t received = recv(fd_, buffer_.data(), buffer_.size(), MSG_TRUNC);
    if (received < 0 && errno == EINTR) continue;
    if (received < 0 || static_cast<size_t>(received) > buffer_.size()) return -1;
    return static_cast<long>(received);
  }
}

bool NetlinkRouteSocket::DrainAnnouncements() {
  if (fd_ < 0) return true;
  bool any = false;
  for (;;) {
    // Only the fact that something arrived matters: a small buffer consumes each datagram whole
    // without copying it.
    unsigned char discard[16];
    const ssize_t received = recv(fd_, discard, sizeof discard, MSG_DONTWAIT | MSG_TRUNC);
    if (received >= 0) {
      any = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == ENOBUFS) {
      any = true;  // announcements were lost; the queue may still hold later ones
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return any;
    } else {
      return true;
    }
  }
}

}  // namespace lintrel
