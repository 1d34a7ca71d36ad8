#pragma once
#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/linux/netlink_reply.h"

namespace lintrel {

// One rtnetlink socket of the network namespace the process is in when it is opened.
class NetlinkRouteSocket {
 public:
  // groups: the multicast groups to hear (RTMGRP_* bits), 0 for a socket that only asks.
  explicit NetlinkRouteSocket(uint32_t groups);
  ~NetlinkRouteSocket();
  NetlinkRouteSocket(const NetlinkRouteSocket&) = delete;
  NetlinkRouteSocket& operator=(const NetlinkRouteSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Sends a dump request of the given type with the given header after the nlmsghdr, and calls
  // onMessage(const nlmsghdr&) for every message of the answer until its end. False when the
  // request could not be sent, the kernel answered with an error, or the answer broke off.
  template <typename OnMessage>
  bool Dump(uint16_t type, const void* request, size_t requestSize, OnMessage&& onMessage);

  // Reads every message that waits without blocking and throws it away. True when at least one
  // was there, or some were lost because the socket's queue overflowed (or could not be read):
  // either way, what the socket announces may have changed.
  bool DrainAnnouncements();

  // True when a message of the last dump said the kernel's list changed while it was dumped.
  bool LastDumpInterrupted() const { return interrupted_; }

 private:
  bool SendDumpRequest(uint16_t type, const void* request, size_t requestSize);
  // Receives one datagram of the answer into buffer_; its length, or -1 on failure.
  long ReceiveAnswer();

  int fd_ = -1;
  uint32_t sequence_ = 0;
  bool interrupted_ = false;
  std::vector<unsigned char> buffer_;
};

template <typename OnMessage>
bool NetlinkRouteSocket::Dump(uint16_t type, const void* request, size_t requestSize,
                              OnMessage&& onMessage) {
  interrupted_ = false;
  if (!SendDumpRequest(type, request, requestSize)) return false;
  for (;;) {
    const long received = ReceiveAnswer();
    if (received < 0) return false;
    const DumpWalk walk = WalkDumpDatagram(buffer_.data(), static_cast<size_t>(received),
                                           sequence_, onMessage);
    if (walk.interrupted) interrupted_ = true;
    if (walk.result != DumpWalk::kMore) return walk.result == DumpWalk::kDone;
  }
}

}  // namespace lintrel
