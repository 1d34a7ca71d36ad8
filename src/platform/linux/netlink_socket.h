// SPDX-License-Identifier: MIT
#pragma once
#include <linux/netlink.h>

#include <errno.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/netlink_reply.h"

namespace lintrel {

// One netlink socket of the network namespace the process is in when it is opened.
class NetlinkSocket {
 public:
  // protocol: NETLINK_ROUTE or NETLINK_GENERIC; groups: the multicast groups to hear (RTMGRP_*
  // bits), 0 for a socket that only asks.
  NetlinkSocket(int protocol, uint32_t groups);
  ~NetlinkSocket();
  NetlinkSocket(const NetlinkSocket&) = delete;
  NetlinkSocket& operator=(const NetlinkSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Sends a dump request of the given type with the given header after the nlmsghdr, and calls
  // onMessage(const nlmsghdr&) for every message of the answer until its end. False when the
  // request could not be sent, the kernel answered with an error, or the answer broke off.
  template <typename OnMessage>
  bool Dump(uint16_t type, const void* request, size_t requestSize, OnMessage&& onMessage);

  // What a question of Ask asks of a link: the link itself without its counters (RTM_GETLINK),
  // or its 64-bit counters alone (RTM_GETSTATS).
  enum class Question { kLink, kCounters };

  // Asks of the links of the given indexes one by one, many questions to a datagram, and calls
  // onMessage(const nlmsghdr&) with each answer: an RTM_NEWLINK message without counters or an
  // RTM_NEWSTATS message, or NLMSG_ERROR (a link that went away meanwhile). False when a
  // question could not be sent or its answer was lost.
  template <typename OnMessage>
  bool Ask(Question question, const std::vector<int32_t>& indexes, OnMessage&& onMessage);

  // Reads every announcement that waits, without blocking, and calls onMessage(const nlmsghdr&)
  // with each of their messages in the order the kernel sent them. False when some were lost,
  // because the socket's queue overflowed or could not be read: what the socket announces must
  // then be read anew.
  template <typename OnMessage>
  bool ReadAnnouncements(OnMessage&& onMessage);

  // True when an announcement waits to be read (or some were lost), without reading it.
  bool AnnouncementWaiting() const;

  // True when a message of the last dump said the kernel's list changed while it was dumped.
  bool LastDumpInterrupted() const { return interrupted_; }

  // Why the socket could not be opened, or the last request or answer that failed did, in the
  // system's words: "netlink socket: Too many open files".
  const std::string& LastFailure() const { return failure_; }

 private:
  bool SendDumpRequest(uint16_t type, const void* request, size_t requestSize);
  // One datagram of questions, all numbered sequence_, for `count` indexes.
  bool SendQuestions(Question question, const int32_t* indexes, size_t count);
  bool Send(const void* datagram, size_t length);
  // Receives one datagram of the answer into buffer_, grown first to the datagram's length: a
  // link with hundreds of alternative names takes more than a buffer fixed beforehand would
  // hold. Its length, or -1 on failure.
  long ReceiveAnswer();
  // Receives a datagram that is already queued into buffer_; its length, or -1 when none is.
  // Sets `lost` when datagrams were dropped for want of room in the queue or in the buffer
  // (which then grows for the next).
  long ReceiveQueued(bool& lost);
  // Notes what failed, with the errno it left; false, for the caller to return.
  bool Fail(const char* what, int error);

  int fd_ = -1;
  uint32_t sequence_ = 0;
  bool interrupted_ = false;
  std::vector<unsigned char> buffer_;
  std::string failure_;
};

template <typename OnMessage>
bool NetlinkSocket::Dump(uint16_t type, const void* request, size_t requestSize,
                              OnMessage&& onMessage) {
  interrupted_ = false;
  if (!SendDumpRequest(type, request, requestSize)) return false;
  for (;;) {
    const long received = ReceiveAnswer();
    if (received < 0) return false;
    const DumpWalk walk = WalkDumpDatagram(buffer_.data(), static_cast<size_t>(received),
                                           sequence_, onMessage);
    if (walk.interrupted) interrupted_ = true;
    if (walk.result == DumpWalk::kError) {
      return Fail(walk.error != 0 ? "the kernel refused the netlink request"
                                  : "a malformed netlink answer",
                  walk.error);
    }
    if (walk.result == DumpWalk::kDone) return true;
  }
}

template <typename OnMessage>
bool NetlinkSocket::Ask(Question question, const std::vector<int32_t>& indexes,
                        OnMessage&& onMessage) {
  // The kernel answers every question of a datagram before the send returns, each answer a
  // datagram of its own that waits in the socket's queue; a batch this size leaves room there.
  constexpr size_t kQuestionsPerDatagram = 32;
  for (size_t first = 0; first < indexes.size(); first += kQuestionsPerDatagram) {
    const size_t count = std::min(kQuestionsPerDatagram, indexes.size() - first);
    ++sequence_;
    if (!SendQuestions(question, indexes.data() + first, count)) return false;
    bool lost = false;
    for (size_t answered = 0; answered < count;) {
      const long received = ReceiveQueued(lost);
      if (lost) return Fail("netlink answers lost", ENOBUFS);
      if (received < 0) return Fail("netlink answer missing", 0);
      const bool whole = WalkMessages(buffer_.data(), static_cast<size_t>(received),
                                      [&](const nlmsghdr& message) {
                                        if (message.nlmsg_seq != sequence_) return true;
                                        ++answered;
                                        onMessage(message);
                                        return true;
                                      });
      if (!whole) return Fail("a malformed netlink answer", 0);
    }
  }
  return true;
}

template <typename OnMessage>
bool NetlinkSocket::ReadAnnouncements(OnMessage&& onMessage) {
  if (fd_ < 0) return false;
  bool lost = false;
  for (long received; (received = ReceiveQueued(lost)) >= 0;) {
    // Announcements answer no question of ours: every message counts, whatever its number.
    const bool whole = WalkMessages(buffer_.data(), static_cast<size_t>(received),
                                    [&](const nlmsghdr& message) {
                                      onMessage(message);
                                      return true;
                                    });
    if (!whole) lost = true;
  }
  return !lost;
}

}  // namespace lintrel
