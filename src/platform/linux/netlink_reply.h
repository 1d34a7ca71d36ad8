// SPDX-License-Identifier: MIT
#pragma once
#include <linux/if_link.h>
#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lintrel {

// Walks the whole messages of one received datagram in order, calling onMessage(const nlmsghdr&)
// for each until it returns false. Nothing of a message is read before its header is known to lie
// in the datagram, and nothing of its body before its length is known to lie there too, so
// onMessage only ever sees a message all of whose nlmsg_len bytes are the caller's. False when
// the datagram is no sequence of whole messages. `datagram` must be aligned for nlmsghdr, as a
// receive buffer is; no socket is involved, so any bytes at all may be walked.
template <typename OnMessage>
bool WalkMessages(const unsigned char* datagram, size_t length, OnMessage&& onMessage) {
  // Signed: a last message whose length is not a multiple of 4 steps past the end, and that
  // must end the walk rather than wrap around to a huge remainder.
  ptrdiff_t left = static_cast<ptrdiff_t>(length);
  size_t at = 0;
  while (left >= static_cast<ptrdiff_t>(sizeof(nlmsghdr))) {
    const auto* message = reinterpret_cast<const nlmsghdr*>(datagram + at);
    const uint32_t messageLength = message->nlmsg_len;
    if (messageLength < sizeof(nlmsghdr) || messageLength > static_cast<size_t>(left)) {
      return false;
    }
    if (!onMessage(*message)) return true;
    const size_t step = NLMSG_ALIGN(messageLength);
    if (step >= static_cast<size_t>(left)) break;
    at += step;
    left -= static_cast<ptrdiff_t>(step);
  }
  return true;
}

// The errno an NLMSG_ERROR message (one whole message, as WalkMessages hands them out) gives,
// the kernel's negative code turned positive; 0 when it is too short to hold one.
int ErrnoOfAnswer(const nlmsghdr& message);

// How far one datagram took the answer to a dump request.
struct DumpWalk {
  enum Result {
    kMore,   // the answer goes on in the next datagram
    kDone,   // NLMSG_DONE: the answer is complete
    kError,  // NLMSG_ERROR, or a datagram that is no sequence of whole messages
  };
  Result result = kMore;
  bool interrupted = false;  // a message said the kernel's list changed while it was dumped
  int error = 0;  // the errno of the kernel's NLMSG_ERROR, when it carried one
};

// Walks one received datagram of the answer to the request numbered `sequence` (see
// WalkMessages), handing its messages to onMessage(const nlmsghdr&) up to NLMSG_DONE or
// NLMSG_ERROR. Messages of other numbers (left over from an earlier request that broke off) are
// skipped.
template <typename OnMessage>
DumpWalk WalkDumpDatagram(const unsigned char* datagram, size_t length, uint32_t sequence,
                          OnMessage&& onMessage) {
  DumpWalk walk;
  const bool whole = WalkMessages(datagram, length, [&](const nlmsghdr& message) {
    if (message.nlmsg_seq != sequence) return true;
    if (message.nlmsg_flags & NLM_F_DUMP_INTR) walk.interrupted = true;
    if (message.nlmsg_type == NLMSG_DONE) {
      walk.result = DumpWalk::kDone;
      return false;
    }
    if (message.nlmsg_type == NLMSG_ERROR) {
      walk.result = DumpWalk::kError;
      walk.error = ErrnoOfAnswer(message);
      return false;
    }
    onMessage(message);
    return true;
  });
  if (!whole) walk.result = DumpWalk::kError;
  return walk;
}

// What one RTM_NEWSTATS message says: its link, and the link's 64-bit statistics when the
// message carries them.
struct LinkStatistics {
  int32_t index = 0;
  std::optional<rtnl_link_stats64> stats;
};

// The statistics of one whole message (nlmsg_len bytes readable, as WalkDumpDatagram hands them
// out); none when the message is too short for its fixed header.
std::optional<LinkStatistics> ParseStatsMessage(const nlmsghdr& message);

// The index of the link that an RTM_GETLINK or RTM_GETSTATS question asked of, when the
// kernel's answer (one whole message, as WalkMessages hands them out) says there is no such link;
// none for any other answer.
std::optional<int32_t> GoneLinkOfAnswer(const nlmsghdr& message);

// What one answer of the ethtool generic-netlink family's link-modes dump (a whole message, as
// WalkDumpDatagram hands them out) says: the link, and its speed in Mb/s as its driver gives it
// (SPEED_UNKNOWN, 0xFFFFFFFF, for none), when the answer carries one.
struct LinkSpeed {
  int32_t index = 0;
  std::optional<uint32_t> speedMbps;
};

// None when the message is too short for its generic-netlink header or names no link.
std::optional<LinkSpeed> ParseLinkModesMessage(const nlmsghdr& message);

// The number of the generic-netlink family of this name, when the message (one whole message of
// the controller's dump of families) describes that family; none for any other message.
std::optional<uint16_t> FamilyNumberOf(const nlmsghdr& message, std::string_view name);

}  // namespace lintrel
