// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/socket.h>
// After sys/socket.h, which they need.
#include <linux/ethtool_netlink.h>
#include <linux/genetlink.h>
#include <linux/if_link.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/netlink_link_row.h"
#include "platform/linux/netlink_reply.h"

namespace lintrel {
namespace {

constexpr uint32_t kSequence = 7;

// Bytes as a receive buffer holds them: aligned for nlmsghdr, and with room after the datagram
// so that a walk that reads past its end finds something there instead of crashing.
class Datagram {
 public:
  // A message whose header claims `length` bytes; its body stays zero.
  Datagram& Message(uint16_t type, uint32_t sequence, uint32_t length, uint16_t flags = 0) {
    nlmsghdr header{};
    header.nlmsg_len = length;
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    const size_t at = used_;
    used_ += NLMSG_ALIGN(length < sizeof header ? sizeof header : length);
    Grow(used_);
    std::memcpy(Bytes() + at, &header, sizeof header);
    return *this;
  }
  // Cuts the datagram to `length` bytes; whatever was written beyond stays in the buffer.
  Datagram& CutTo(size_t length) {
    length_ = length;
    return *this;
  }
  const unsigned char* Bytes() const {
    return reinterpret_cast<const unsigned char*>(words_.data());
  }
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(words_.data()); }
  size_t Length() const { return length_ != 0 ? length_ : used_; }

 private:
  void Grow(size_t bytes) { words_.resize((bytes + 3) / 4 + 64, 0); }

  std::vector<uint32_t> words_ = std::vector<uint32_t>(64, 0);
  size_t used_ = 0;
  size_t length_ = 0;
};

struct Walked {
  DumpWalk walk;
  std::vector<uint16_t> types;  // of the messages handed out, in order
};

Walked Walk(const Datagram& datagram) {
  Walked walked;
  walked.walk = WalkDumpDatagram(
      datagram.Bytes(), datagram.Length(), kSequence,
      [&](const nlmsghdr& message) { walked.types.push_back(message.nlmsg_type); });
  return walked;
}

TEST(WalkDumpDatagram, HandsOutWholeMessagesOfTheAnswerAndNothingPastTheDatagram) {
  const uint32_t kLink = NLMSG_LENGTH(sizeof(ifinfomsg));
  const uint32_t kDone = NLMSG_LENGTH(sizeof(int));
  const struct {
    const char* what;
    Datagram datagram;
    DumpWalk::Result result;
    std::vector<uint16_t> types;
    bool interrupted = false;
  } cases[] = {
      {"messages, then the end of the answer",
       Datagram()
           .Message(RTM_NEWLINK, kSequence, kLink)
           .Message(RTM_NEWSTATS, kSequence, kLink)
           .Message(NLMSG_DONE, kSequence, kDone),
       DumpWalk::kDone,
       {RTM_NEWLINK, RTM_NEWSTATS}},
      {"an answer that goes on in the next datagram",
       Datagram().Message(RTM_NEWLINK, kSequence, kLink),
       DumpWalk::kMore,
       {RTM_NEWLINK}},
      {"messages of an earlier dump are skipped, its end too",
       Datagram()
           .Message(RTM_NEWLINK, kSequence - 1, kLink)
           .Message(NLMSG_DONE, kSequence - 1, kDone)
           .Message(RTM_NEWLINK, kSequence, kLink),
       DumpWalk::kMore,
       {RTM_NEWLINK}},
      {"an error ends the answer",
       Datagram().Message(RTM_NEWLINK, kSequence, kLink).Message(NLMSG_ERROR, kSequence, kLink),
       DumpWalk::kError,
       {RTM_NEWLINK}},
      {"a changed list is noted",
       Datagram()
           .Message(RTM_NEWLINK, kSequence, kLink, NLM_F_MULTI | NLM_F_DUMP_INTR)
           .Message(NLMSG_DONE, kSequence, kDone),
       DumpWalk::kDone,
       {RTM_NEWLINK},
       true},
      {"a message shorter than its own header",
       Datagram().Message(RTM_NEWLINK, kSequence, 8).Message(NLMSG_DONE, kSequence, kDone),
       DumpWalk::kError,
       {}},
      {"a message longer than the datagram",
       Datagram().Message(RTM_NEWLINK, kSequence, kLink).CutTo(kLink - 4),
       DumpWalk::kError,
       {}},
      // The next message's header lies in the buffer, past the datagram: a walk that stepped
      // over the end would find it.
      {"a datagram whose length is not a multiple of 4",
       Datagram()
           .Message(RTM_NEWLINK, kSequence, kLink + 1)
           .Message(NLMSG_DONE, kSequence, kDone)
           .CutTo(kLink + 1),
       DumpWalk::kMore,
       {RTM_NEWLINK}},
      {"stray bytes after the last message",
       Datagram()
           .Message(RTM_NEWLINK, kSequence, kLink)
           .Message(NLMSG_DONE, kSequence, kDone)
           .CutTo(kLink + 3),
       DumpWalk::kMore,
       {RTM_NEWLINK}},
      {"a datagram too short for a header",
       Datagram().Message(NLMSG_DONE, kSequence, kDone).CutTo(1),
       DumpWalk::kMore,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Walked walked = Walk(c.datagram);
    EXPECT_EQ(walked.walk.result, c.result);
    EXPECT_EQ(walked.types, c.types);
    EXPECT_EQ(walked.walk.interrupted, c.interrupted);
  }
}

// A message whose header claims less than its fixed part, with that fixed part written after it
// anyway: a parser that reads past the claimed length takes the link from there.
std::vector<uint32_t> ShortMessageBeforeItsBody(uint16_t type, const void* body, size_t size) {
  std::vector<uint32_t> words(64, 0);
  nlmsghdr header{};
  header.nlmsg_len = sizeof header;
  header.nlmsg_type = type;
  std::memcpy(words.data(), &header, sizeof header);
  std::memcpy(reinterpret_cast<unsigned char*>(words.data()) + NLMSG_HDRLEN, body, size);
  return words;
}

TEST(NetlinkMessages, AMessageTooShortForItsFixedHeaderSaysNothing) {
  ifinfomsg info{};
  info.ifi_index = 9;
  const auto link = ShortMessageBeforeItsBody(RTM_NEWLINK, &info, sizeof info);
  EXPECT_FALSE(ParseLinkMessage(*reinterpret_cast<const nlmsghdr*>(link.data())));

  if_stats_msg stats{};
  stats.ifindex = 9;
  const auto statistics = ShortMessageBeforeItsBody(RTM_NEWSTATS, &stats, sizeof stats);
  EXPECT_FALSE(ParseStatsMessage(*reinterpret_cast<const nlmsghdr*>(statistics.data())));
}

TEST(NetlinkMessages, StatisticsGiveTheLinkAndItsSixtyFourBitCounters) {
  struct {
    nlmsghdr header;
    if_stats_msg body;
    rtattr attribute;
    rtnl_link_stats64 stats;
  } message{};
  static_assert(sizeof message ==
                NLMSG_SPACE(sizeof(if_stats_msg)) + RTA_SPACE(sizeof(rtnl_link_stats64)));
  message.header.nlmsg_type = RTM_NEWSTATS;
  message.body.ifindex = 4;
  message.attribute.rta_type = IFLA_STATS_LINK_64;
  message.attribute.rta_len = RTA_LENGTH(sizeof message.stats);
  message.stats.rx_bytes = (uint64_t{5} << 32) + 1;
  message.stats.tx_bytes = (uint64_t{1} << 40) + 2;

  message.header.nlmsg_len = sizeof message;
  const auto whole = ParseStatsMessage(message.header);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->index, 4);
  ASSERT_TRUE(whole->stats);
  EXPECT_EQ(whole->stats->rx_bytes, message.stats.rx_bytes);
  EXPECT_EQ(whole->stats->tx_bytes, message.stats.tx_bytes);

  // The attribute reaches past the message's end: it is not read.
  message.header.nlmsg_len = sizeof message - 8;
  const auto cut = ParseStatsMessage(message.header);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->index, 4);
  EXPECT_FALSE(cut->stats);
}

TEST(NetlinkMessages, AnAnswerThatAQuestionedLinkIsGoneGivesItsIndex) {
  // The kernel's error answer: its header, the error, and the question it refuses.
  struct Answer {
    nlmsghdr header;
    nlmsgerr error;
    ifinfomsg question;
  };
  const auto answer = [](int error, uint16_t questionType) {
    Answer a{};
    a.header.nlmsg_len = sizeof a;
    a.header.nlmsg_type = NLMSG_ERROR;
    a.error.error = error;
    a.error.msg.nlmsg_type = questionType;
    a.question.ifi_index = 42;
    return a;
  };
  const struct {
    const char* what;
    Answer answer;
    uint32_t length;
    std::optional<int32_t> gone;
  } cases[] = {
      {"no such link", answer(-ENODEV, RTM_GETLINK), sizeof(Answer), 42},
      {"another refusal", answer(-EPERM, RTM_GETLINK), sizeof(Answer), std::nullopt},
      {"the answer to another question", answer(-ENODEV, RTM_GETADDR), sizeof(Answer),
       std::nullopt},
      // The question is written after the message's end: a parser that reads there finds it.
      {"an answer without the question", answer(-ENODEV, RTM_GETLINK),
       NLMSG_LENGTH(sizeof(nlmsgerr)), std::nullopt},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    c.answer.header.nlmsg_len = c.length;
    EXPECT_EQ(GoneLinkOfAnswer(c.answer.header), c.gone);
  }
  Answer link = answer(0, RTM_GETLINK);
  link.header.nlmsg_type = RTM_NEWLINK;
  EXPECT_EQ(GoneLinkOfAnswer(link.header), std::nullopt) << "a link, not an error";

  // A question for a link's counters alone, whose index stands elsewhere in a shorter header.
  struct CountersAnswer {
    nlmsghdr header;
    nlmsgerr error;
    if_stats_msg question;
  } counters{};
  counters.header.nlmsg_type = NLMSG_ERROR;
  counters.error.error = -ENODEV;
  counters.error.msg.nlmsg_type = RTM_GETSTATS;
  counters.question.ifindex = 43;
  counters.header.nlmsg_len = sizeof counters;
  EXPECT_EQ(GoneLinkOfAnswer(counters.header), 43);
  counters.header.nlmsg_len = NLMSG_LENGTH(sizeof(nlmsgerr) + sizeof(if_stats_msg) - 1);
  EXPECT_EQ(GoneLinkOfAnswer(counters.header), std::nullopt) << "the question cut short";

  // The refusal's cause, for the message the user sees.
  EXPECT_EQ(ErrnoOfAnswer(answer(-EPERM, RTM_GETLINK).header), EPERM);
  Answer cut = answer(-EPERM, RTM_GETLINK);
  cut.header.nlmsg_len = NLMSG_LENGTH(2);
  EXPECT_EQ(ErrnoOfAnswer(cut.header), 0) << "too short for the code";
}

// A generic-netlink message as the kernel writes it: the header, then attributes, which may
// nest.
class GenericMessage {
 public:
  explicit GenericMessage(uint16_t type) : bytes_(NLMSG_LENGTH(GENL_HDRLEN)) {
    nlmsghdr header{};
    header.nlmsg_type = type;
    std::memcpy(bytes_.data(), &header, sizeof header);
  }
  GenericMessage& Add(uint16_t type, const std::vector<unsigned char>& payload) {
    const size_t at = bytes_.size();
    bytes_.resize(at + NLA_ALIGN(NLA_HDRLEN + payload.size()));
    const nlattr header{static_cast<uint16_t>(NLA_HDRLEN + payload.size()), type};
    std::memcpy(bytes_.data() + at, &header, sizeof header);
    std::copy(payload.begin(), payload.end(), bytes_.begin() + at + NLA_HDRLEN);
    return *this;
  }
  // The attributes added so far as one payload, for a message that nests them.
  std::vector<unsigned char> Attributes() const {
    return {bytes_.begin() + NLMSG_LENGTH(GENL_HDRLEN), bytes_.end()};
  }
  const nlmsghdr& Header() {
    words_.assign((bytes_.size() + 3) / 4, 0);
    std::memcpy(words_.data(), bytes_.data(), bytes_.size());
    auto* header = reinterpret_cast<nlmsghdr*>(words_.data());
    header->nlmsg_len = static_cast<uint32_t>(bytes_.size());
    return *header;
  }

 private:
  std::vector<unsigned char> bytes_;
  std::vector<uint32_t> words_;  // the message, aligned as a receive buffer is
};

std::vector<unsigned char> U32Bytes(uint32_t value) {
  std::vector<unsigned char> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

std::vector<unsigned char> TextBytes(const std::string& text) {
  return {text.c_str(), text.c_str() + text.size() + 1};
}

TEST(NetlinkMessages, LinkModesGiveTheLinkOfTheirNestedHeaderAndItsSpeed) {
  const std::vector<unsigned char> header =
      GenericMessage(0).Add(ETHTOOL_A_HEADER_DEV_NAME, TextBytes("veth0"))
          .Add(ETHTOOL_A_HEADER_DEV_INDEX, U32Bytes(12))
          .Attributes();
  GenericMessage full(30);
  full.Add(ETHTOOL_A_LINKMODES_HEADER | NLA_F_NESTED, header)
      .Add(ETHTOOL_A_LINKMODES_AUTONEG, {0})
      .Add(ETHTOOL_A_LINKMODES_SPEED, U32Bytes(10000));
  const std::optional<LinkSpeed> link = ParseLinkModesMessage(full.Header());
  ASSERT_TRUE(link);
  EXPECT_EQ(link->index, 12);
  EXPECT_EQ(link->speedMbps, 10000u);

  GenericMessage noSpeed(30);
  noSpeed.Add(ETHTOOL_A_LINKMODES_HEADER | NLA_F_NESTED, header);
  EXPECT_EQ(ParseLinkModesMessage(noSpeed.Header())->speedMbps, std::nullopt);

  GenericMessage noLink(30);
  noLink.Add(ETHTOOL_A_LINKMODES_SPEED, U32Bytes(10000));
  EXPECT_EQ(ParseLinkModesMessage(noLink.Header()), std::nullopt) << "a speed of no link";
}

TEST(NetlinkMessages, AFamilyDescriptionGivesItsNumberOnlyToItsOwnName) {
  GenericMessage ethtool(GENL_ID_CTRL);
  ethtool.Add(CTRL_ATTR_FAMILY_ID, {21, 0, 0, 0}).Add(CTRL_ATTR_FAMILY_NAME, TextBytes("ethtool"));
  EXPECT_EQ(FamilyNumberOf(ethtool.Header(), "ethtool"), 21);
  EXPECT_EQ(FamilyNumberOf(ethtool.Header(), "ethtoo"), std::nullopt);
  GenericMessage nameless(GENL_ID_CTRL);
  nameless.Add(CTRL_ATTR_FAMILY_ID, {21, 0, 0, 0});
  EXPECT_EQ(FamilyNumberOf(nameless.Header(), "ethtool"), std::nullopt);
}

}  // namespace
}  // namespace lintrel
