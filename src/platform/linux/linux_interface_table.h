// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface_table.h"
#include "platform/linux/ethtool_speeds.h"
#include "platform/linux/netlink_link_row.h"
#include "platform/linux/netlink_socket.h"
#include "platform/linux/sysfs_links.h"

namespace lintrel {

// The interface table of the network namespace the service was made in, from rtnetlink, in the
// byte layout of Windows' GetIfTable.
//
// Names, types, addresses and speeds change rarely, and the kernel announces every change of a
// link on the RTNLGRP_LINK group, each announcement carrying the link's attributes as a dump
// would give them. So the rows are built once from a full RTM_GETLINK dump and kept; each call
// applies the announcements that arrived since to the rows they name, and dumps everything again
// only when some were lost or the counters show a link the rows do not know or miss one they
// know. The one change the kernel keeps quiet about, a new alias of a link that is down, is found
// by asking for each such link at every reading whose descriptions are shown (sysfs has no way to
// watch it but a file held open per link). The counters always come from a fresh RTM_GETSTATS
// dump, the cheapest way the kernel hands them out. A reading thus returns what a fresh full dump
// would, at about the cost of the counters and of the links that are down, and holds no file but
// its two sockets.
//
// A reading asked for less than kReuseNs after the last one that went to the kernel is answered
// with that reading again, brought up to date by the announcements that wait (a link they bring
// is asked for its own counters); one that shows descriptions after one that did not, within
// kDescriptionsReuseNs, asks for the links that are down first (the window's list, rebuilt right
// after its tick's reading, so costs no second counters dump). The reader of the information
// window takes one reading a line so that each line finds the chosen link wherever it stands
// then, gone or moved; those readings follow each other within a fraction of a millisecond. A
// link that came, went or changed in that time is announced, and the announcement is taken
// before the next reading is answered, so a line still sees a link gone or moved up. What a
// reused answer leaves out is the traffic of under a millisecond (up to kDescriptionsReuseNs for
// a list's reading) and a new alias of a link that is down (never announced), which the next
// reading shows as it would a change made that moment later.
//
// The full dump asks for the links without their counters (IFLA_EXT_MASK), which also makes the
// kernel size its datagrams for the largest link: without a mask it leaves out a link whose
// message alone does not fit (one with hundreds of alternative names). The statistics dump that
// follows must then name the same links: a link that came or went meanwhile is mostly announced
// by then, and a new one asked for its counters alone; otherwise the links are read again. What
// the link messages lack comes at the same scale: the speeds of all links from one ethtool dump
// (an ioctl per announced link), and from sysfs only whether a link that may be one is wireless;
// the others, veth links for one, are known from their kind alone.
class NetlinkInterfaceTable : public InterfaceTableService {
 public:
  NetlinkInterfaceTable();

  // The size call reports the size of the (refreshed) rows; the fill call reads the counters.
  // A table that grew in between answers the fill call with 122 and the new size, as Windows
  // does. 50 when netlink cannot be used. Rows come in the order of their index, whatever
  // `order` says.
  uint32_t GetIfTable(uint8_t* table, uint32_t* size, bool order) override;
  // How long after a reading of the kernel's a new one is answered with it, when it may be.
  static constexpr int64_t kReuseNs = 1'000'000;
  // The same for a reading that shows descriptions after one that did not: one made for what a
  // reader lists (the window's list, the information window's description line) in the tick of
  // that reading, which at thousands of links takes some milliseconds.
  static constexpr int64_t kDescriptionsReuseNs = 100'000'000;
  // The 64-bit octet counters and speeds of the reading the last successful fill call wrote, from
  // the same dumps as its rows; 50 before the first such reading.
  uint32_t GetIfTable2(std::vector<IfFigures64>& rows) override;
  // While no descriptions are shown, the links that are down are not asked for.
  void ReaderShowsDescriptions(bool shown) override { descriptionsShown_ = shown; }
  std::string LastFailure() const override { return failure_; }

 private:
  struct Link {
    int32_t index;
    std::string name;  // sysfs is asked again after a rename
    bool up;
    bool wireless;
    IfRow row;
    uint64_t speed;  // bits per second, 0 when unknown; the row's is cut to 32 bits
    uint32_t countersRead;  // the counters dump that last gave this link's counters
    std::optional<IfFigures64> octets64;  // none until a dump gave its 64-bit statistics
  };

  // Brings the rows up to date: the announcements first, then the links that are down; a full
  // dump where those cannot tell.
  bool RefreshLinks();
  // Applies the announcements that wait. True when there were some and none was lost.
  bool TakeAnnouncements();
  // True when the counters of the last reading may answer the one now asked for (see above),
  // the announcements that wait taken first.
  bool LastReadingServes();
  void TakeAnnouncement(const nlmsghdr& message);
  // Asks for every link that is down, whose alias may have changed unannounced.
  bool AskForDownLinks();
  // Asks for the counters of the rows that the last counters dump did not reach: links that came
  // after it passed their place. True when every row then has its counters of that dump's
  // reading; false when a link it named is still unknown, or an answer could not be taken.
  bool AskForUnreadCounters();
  // Takes the row of a link that a question found gone (its announcement comes later) out of the
  // rows; false for any other refusal, which only a full dump can settle.
  bool EraseGoneLink(const nlmsghdr& answer);
  // Writes what the kernel says of one link into its row, or adds the row of a new link. False
  // when only a full dump can tell what sysfs shows.
  bool TakeLink(const LinkFacts& link);
  // A full RTM_GETLINK dump: every row anew, with the counters only when asked for (for kernels
  // that cannot dump statistics on their own).
  bool ReadLinks(bool withCounters);
  // The rows' counters from an RTM_GETSTATS dump. Where it names other links than the rows,
  // the announcements bring the rows to the kernel's links and the rows it did not reach are
  // asked for their own counters; without announcements the links are read again and the
  // counters dumped again. kNoError; kInsufficientBuffer when the links kept changing between the
  // dumps; kNotSupported when netlink failed.
  uint32_t ReadCounters();
  enum class CountersDump { kSameLinks, kOtherLinks, kFailed };
  CountersDump DumpCounters();
  // kNotSupported, with the cause noted for LastFailure.
  uint32_t Unsupported();
  // Writes the counters of one RTM_NEWSTATS message into its link's row; the link, or null for
  // one the rows do not know.
  Link* TakeCounters(const nlmsghdr& message);
  static void TakeStats(const rtnl_link_stats64& stats, Link& link);
  // The link's entry as this message states it, counters included when it carries them.
  Link LinkOf(const LinkFacts& link, bool wireless, uint32_t speedMbps) const;
  // The link's negotiated speed in Mb/s through the ethtool ioctl, 0 when it has none.
  uint32_t SpeedOfLink(const LinkFacts& link) const;
  std::vector<Link>::iterator LowerBound(int32_t index);
  Link* Find(int32_t index);

  NetlinkSocket announcements_;
  NetlinkSocket requests_;
  SysfsLinks sysfs_;
  EthtoolSpeeds speeds_;
  std::vector<Link> links_;  // in index order
  bool linksOutOfDate_ = true;
  bool descriptionsShown_ = true;
  bool sizeCallJustMade_ = false;
  uint32_t countersDump_ = 0;
  std::vector<int32_t> unknownInDump_;  // links the last counters dump named that no row has
  std::vector<IfFigures64> lastReading_;  // the 64-bit counters of the last table written
  bool readingMade_ = false;
  // When the last reading of the kernel's was made (CLOCK_MONOTONIC, ns) and whether it asked
  // for the links that are down.
  int64_t kernelReadAt_ = 0;
  bool kernelReadWithDescriptions_ = false;
  bool reusing_ = false;  // the size call found the last reading serves; its fill call follows
  std::string failure_;
};

}  // namespace lintrel
