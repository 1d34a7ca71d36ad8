// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/linux_interface_table.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "platform/if_row_layout.h"
#include "text/cut_at_null.h"

namespace lintrel {
namespace {

struct DevCounters {
  uint64_t rxBytes = 0, txBytes = 0;
};

// The kernel's own text view of the links' counters, in the network namespace of the calling
// thread (/proc/net follows the process's first thread, which may be in another).
std::map<std::string, DevCounters> ReadProcNetDev() {
  std::map<std::string, DevCounters> links;
  std::ifstream file("/proc/thread-self/net/dev");
  std::string line;
  std::getline(file, line);
  std::getline(file, line);
  while (std::getline(file, line)) {
    const size_t colon = line.find(':');
    std::istringstream fields(line.substr(colon + 1));
    DevCounters counters;
    uint64_t skip = 0;
    fields >> counters.rxBytes;
    for (int i = 0; i < 7; ++i) fields >> skip;
    fields >> counters.txBytes;
    const size_t start = line.find_first_not_of(' ');
    links[line.substr(start, colon - start)] = counters;
  }
  return links;
}

std::string SysfsText(const std::string& link, const std::string& file) {
  std::ifstream in("/sys/class/net/" + link + "/" + file);
  std::string text;
  std::getline(in, text);
  return text;
}

// One reading the way the interface table reader makes it: the size, then the table.
std::vector<uint8_t> ReadTable(InterfaceTableService& table) {
  uint32_t size = 0;
  if (table.GetIfTable(nullptr, &size, false) != InterfaceTableService::kInsufficientBuffer)
    return {};
  std::vector<uint8_t> bytes(size);
  if (table.GetIfTable(bytes.data(), &size, false) != InterfaceTableService::kNoError) return {};
  return bytes;
}

std::string NameOfRow(const std::vector<uint8_t>& table, size_t n) {
  std::string name;
  for (size_t unit = 0; unit < 16; ++unit) {
    const uint8_t c = table[if_row::RowOffset(n) + if_row::kName + 2 * unit];
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return name;
}

TEST(NetlinkInterfaceTable, ListsEveryLinkOfProcNetDevWithItsByteCounters) {
  const auto table = MakeSystemInterfaceTable();
  const auto locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);

  const auto before = ReadProcNetDev();
  const auto reading = helper.Interfaces();
  const auto after = ReadProcNetDev();

  ASSERT_EQ(static_cast<size_t>(reading->Count()), before.size());
  uint64_t received = 0, sent = 0;
  for (const auto& record : *reading) {
    const std::string name = CutAtNull(record->InterfaceName());
    ASSERT_EQ(before.count(name), 1u) << name;
    // The 64-bit counts: a busy host's loopback is past 4 GiB, where the 32-bit fields wrap.
    const uint64_t rx = record->BytesReceived64();
    const uint64_t tx = record->BytesSent64();
    EXPECT_LE(before.at(name).rxBytes, rx) << name;
    EXPECT_LE(rx, after.at(name).rxBytes) << name;
    EXPECT_LE(before.at(name).txBytes, tx) << name;
    EXPECT_LE(tx, after.at(name).txBytes) << name;
    received += rx;
    sent += tx;
  }
  EXPECT_EQ(helper.BytesReceived(), static_cast<double>(received));
  EXPECT_EQ(helper.BytesSent(), static_cast<double>(sent));
}

// The 64-bit counters the service gave for the reading just made, by interface index.
std::map<uint32_t, IfFigures64> Octets64(InterfaceTableService& table) {
  std::vector<IfFigures64> rows;
  EXPECT_EQ(table.GetIfTable2(rows), InterfaceTableService::kNoError);
  std::map<uint32_t, IfFigures64> byIndex;
  for (const IfFigures64& row : rows) EXPECT_TRUE(byIndex.emplace(row.index, row).second);
  return byIndex;
}

uint32_t RowField(const std::vector<uint8_t>& table, size_t n, size_t offset) {
  return if_row::ReadU32(table.data() + if_row::RowOffset(n) + offset);
}

// Every row of the table has its 64-bit counters, whose low 32 bits are the row's own.
void ExpectOctetsOfTheSameReading(const std::vector<uint8_t>& table,
                                  const std::map<uint32_t, IfFigures64>& octets) {
  const uint32_t count = if_row::ReadU32(table.data());
  EXPECT_EQ(octets.size(), count);
  for (size_t n = 0; n < count; ++n) {
    SCOPED_TRACE(NameOfRow(table, n));
    const auto found = octets.find(RowField(table, n, if_row::kIndex));
    ASSERT_NE(found, octets.end());
    EXPECT_EQ(static_cast<uint32_t>(found->second.inOctets), RowField(table, n, if_row::kInOctets));
    EXPECT_EQ(static_cast<uint32_t>(found->second.outOctets),
              RowField(table, n, if_row::kOutOctets));
  }
}

TEST(NetlinkInterfaceTable, SixtyFourBitCountersAreThoseOfProcNetDevForTheReadingJustMade) {
  NetlinkInterfaceTable table;
  std::vector<IfFigures64> rows(1);
  EXPECT_EQ(table.GetIfTable2(rows), InterfaceTableService::kNotSupported);
  EXPECT_TRUE(rows.empty()) << "no reading yet";

  const auto before = ReadProcNetDev();
  const std::vector<uint8_t> reading = ReadTable(table);
  const auto after = ReadProcNetDev();
  ASSERT_FALSE(reading.empty());
  const auto octets = Octets64(table);
  ExpectOctetsOfTheSameReading(reading, octets);
  for (size_t n = 0; n < if_row::ReadU32(reading.data()); ++n) {
    const std::string name = NameOfRow(reading, n);
    SCOPED_TRACE(name);
    ASSERT_EQ(before.count(name), 1u);
    const IfFigures64& link = octets.at(RowField(reading, n, if_row::kIndex));
    EXPECT_LE(before.at(name).rxBytes, link.inOctets);
    EXPECT_LE(link.inOctets, after.at(name).rxBytes);
    EXPECT_LE(before.at(name).txBytes, link.outOctets);
    EXPECT_LE(link.outOctets, after.at(name).txBytes);
  }
}

TEST(NetlinkInterfaceTable, AttributesAgreeWithSysfs) {
  const auto table = MakeSystemInterfaceTable();
  const auto locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);

  for (const auto& record : *helper.Interfaces()) {
    const std::string name = CutAtNull(record->InterfaceName());
    SCOPED_TRACE(name);
    EXPECT_EQ(std::to_string(record->InterfaceIndex()), SysfsText(name, "ifindex"));
    EXPECT_EQ(std::to_string(record->MaximumTransmissionUnit()), SysfsText(name, "mtu"));
    EXPECT_EQ(std::to_string(record->OutputQueueLength()), SysfsText(name, "tx_queue_len"));
    std::string address = SysfsText(name, "address");
    for (char& c : address) c = c == ':' ? '-' : static_cast<char>(std::toupper(c));
    EXPECT_EQ(record->AdapterAddress(), address);
    const bool up = (std::stoul(SysfsText(name, "flags"), nullptr, 16) & 1) != 0;
    EXPECT_EQ(record->AdminStatus(), up ? 1 : 2);
    const std::string alias = SysfsText(name, "ifalias");
    EXPECT_EQ(record->InterfaceDescription(), (alias.empty() ? name : alias) + '\0');
    if (name == "lo") {
      EXPECT_EQ(record->InterfaceType(), 24);
    }
    // No speed where sysfs shows none: a link that is down, or a driver that knows none.
    const std::string speed = SysfsText(name, "speed");
    const uint64_t bps = speed.empty() || speed == "-1" ? 0 : std::stoull(speed) * 1000000u;
    EXPECT_EQ(record->Speed64(), bps);
    EXPECT_EQ(static_cast<uint32_t>(record->Speed()), std::min<uint64_t>(bps, 4294967295u));
  }
}

// Runs `body` on a thread of its own in a new network namespace, which holds only a loopback
// link that is down and goes away with the thread. With its own sysfs the thread also gets a
// mount namespace with sysfs mounted anew, as `ip netns exec` gives; without, /sys keeps showing
// the links of the test's own namespace. False when this process may not make them.
bool InFreshNetworkNamespace(bool ownSysfs, const std::function<void()>& body) {
  bool made = false;
  std::thread([&] {
    if (unshare(CLONE_NEWNET | (ownSysfs ? CLONE_NEWNS : 0)) != 0) return;
    if (ownSysfs && (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                     mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)) {
      return;
    }
    made = true;
    body();
  }).join();
  return made;
}

// Commands started from the namespace's thread act in that namespace.
void Ip(const std::string& arguments) {
  ASSERT_EQ(std::system(("ip " + arguments + " >/dev/null 2>&1").c_str()), 0) << arguments;
}

// Many `ip` commands, one a line, in one run of ip.
void IpBatch(const std::string& commands) {
  FILE* ip = popen("ip -batch - >/dev/null 2>&1", "w");
  ASSERT_NE(ip, nullptr);
  std::fputs(commands.c_str(), ip);
  ASSERT_EQ(pclose(ip), 0) << commands;
}

// `commands` (lines of ip's batch input) once for each of `pairs` numbers, every "@" in them
// replaced by the number.
std::string ForEach(int pairs, const std::string& commands) {
  std::string all;
  for (int n = 0; n < pairs; ++n) {
    for (const char c : commands) all += c == '@' ? std::to_string(n) : std::string(1, c);
  }
  return all;
}

// The files this process holds open.
size_t OpenFiles() {
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++files;
  }
  return files - 1;  // the directory's own
}

TEST(NetlinkInterfaceTable, EveryReadingEqualsAFreshServicesAfterEachKindOfLinkChange) {
  for (const bool ownSysfs : {true, false}) {
    SCOPED_TRACE(ownSysfs ? "with its own sysfs" : "with another namespace's sysfs");
    const bool ran = InFreshNetworkNamespace(ownSysfs, [] {
      NetlinkInterfaceTable kept;
      const std::vector<uint8_t> start = ReadTable(kept);
      ASSERT_EQ(start.size(), if_row::TableSize(1));
      EXPECT_EQ(NameOfRow(start, 0), "lo");

      const char* changes[] = {
          "link add lintrelA type veth peer name lintrelB",
          "link set lintrelA alias Uplink",  // down: the kernel announces nothing
          "link set lintrelA alias Uplink2",
          "link set lintrelB name lintrelC",
          "link set lintrelA mtu 9000",
          "link set lintrelA address 02:00:00:00:00:2a",
          "link set lintrelC txqueuelen 77",
          "link set lintrelA up",
          "link set lintrelA alias Upstairs",  // up: announced
          "link set lintrelA down",
          "link set lintrelA alias ''",  // no alias: the name describes it again
          // Bridges announce their ports in messages of a family of their own. This one stays
          // down: an up bridge changes its carrier some time after its last port left.
          "link add lintrelM type bridge",
          "link set lintrelC master lintrelM",
          "link set lintrelC up",
          "link set lintrelC nomaster",
          "link del lintrelM",
          "link set lo up",
          "link set lintrelC down",
          "link del lintrelA",
      };
      for (const char* change : changes) {
        SCOPED_TRACE(change);
        Ip(change);
        const std::vector<uint8_t> reading = ReadTable(kept);
        NetlinkInterfaceTable fresh;
        EXPECT_EQ(reading, ReadTable(fresh));
      }
      EXPECT_EQ(ReadTable(kept).size(), if_row::TableSize(1));
    });
    if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
  }
}

TEST(NetlinkInterfaceTable, EveryReadingEqualsAFreshServicesAfterManyLinksChangeAtOnce) {
  // Each link change is announced in a message or more; too many at once overflow the queue
  // that holds them, and the lost ones must not be missed.
  const struct {
    const char* what;
    int pairs;
  } cases[] = {{"a few", 5}, {"more than the announcements queue holds", 60}};
  for (const auto& burst : cases) {
    SCOPED_TRACE(burst.what);
    const bool ran = InFreshNetworkNamespace(true, [&] {
      NetlinkInterfaceTable kept;
      ReadTable(kept);
      // One end of each pair stays down, so that no traffic moves the counters between the two
      // readings compared.
      const std::string changes[] = {
          ForEach(burst.pairs, "link add lintrel@a type veth peer name lintrel@b\n"),
          ForEach(burst.pairs, "link set lintrel@a up\nlink set lintrel@b alias Pair@\n"),
          ForEach(burst.pairs, "link set lintrel@a mtu 1400\nlink set lintrel@b name lintrel@c\n"),
          ForEach(burst.pairs, "link del lintrel@a\n"),
      };
      for (const std::string& change : changes) {
        SCOPED_TRACE(change.substr(0, change.find('\n')));
        IpBatch(change);
        const std::vector<uint8_t> reading = ReadTable(kept);
        NetlinkInterfaceTable fresh;
        EXPECT_EQ(reading, ReadTable(fresh));
      }
    });
    if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
  }
}

// One reading as the interface table reader makes it while links come and go: a table that grew
// after the size call is read again at the size the service gave.
std::vector<uint8_t> ReadTableAsTheReaderDoes(InterfaceTableService& table) {
  uint32_t size = 0;
  if (table.GetIfTable(nullptr, &size, false) != InterfaceTableService::kInsufficientBuffer)
    return {};
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::vector<uint8_t> bytes(size);
    const uint32_t result = table.GetIfTable(bytes.data(), &size, false);
    if (result == InterfaceTableService::kNoError) return bytes;
    if (result != InterfaceTableService::kInsufficientBuffer) return {};
  }
  return {};
}

// Every row's index follows the last one's: each link once, in index order.
void ExpectRowsInIndexOrder(const std::vector<uint8_t>& table) {
  const uint32_t count = if_row::ReadU32(table.data());
  for (size_t n = 1; n < count; ++n) {
    EXPECT_LT(RowField(table, n - 1, if_row::kIndex), RowField(table, n, if_row::kIndex))
        << NameOfRow(table, n);
  }
}

// Links come and go while the table is read, many times a second, so that some change falls
// within a reading: between its look for changes and its counters, or between it and the one
// right after it (as the information window's lines follow each other). Every reading still has
// each of its rows' counters of its own and each link once; once the links stand still, a
// reading equals a fresh service's.
TEST(NetlinkInterfaceTable, ReadingsWhileLinksComeAndGoHaveEveryRowsCountersAndEndLikeAFreshOnes) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    // Enough links that a counters dump takes a while; they stay down, so no counter moves.
    IpBatch(ForEach(300, "link add lintrel@a type veth peer name lintrel@b\n"));
    NetlinkInterfaceTable kept;
    ASSERT_FALSE(ReadTable(kept).empty());
    std::atomic<bool> churning{true};
    // A thread made from the namespace's thread, and the commands it starts, act in it too.
    std::thread churn([&] {
      for (int n = 0; churning; ++n) {
        Ip("link add churn" + std::to_string(n) + "a type veth peer name churn" +
           std::to_string(n) + "b");
        if (n >= 4) Ip("link del churn" + std::to_string(n - 4) + "a");
      }
    });
    for (int reading = 0; reading < 150 && !HasFatalFailure(); ++reading) {
      SCOPED_TRACE(reading);
      // The first of each two goes to the kernel, the second comes within the reuse time.
      std::this_thread::sleep_for(std::chrono::nanoseconds(2 * NetlinkInterfaceTable::kReuseNs));
      for (int atOnce = 0; atOnce < 2; ++atOnce) {
        const std::vector<uint8_t> table = ReadTableAsTheReaderDoes(kept);
        if (table.empty()) {
          ADD_FAILURE() << "no reading";
          break;
        }
        ExpectOctetsOfTheSameReading(table, Octets64(kept));
        ExpectRowsInIndexOrder(table);
      }
    }
    churning = false;
    churn.join();
    NetlinkInterfaceTable fresh;
    EXPECT_EQ(ReadTable(kept), ReadTable(fresh));
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

TEST(NetlinkInterfaceTable, ALinkWhoseMessageAloneFillsADatagramIsListedAndFollowed) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link add lintrelBig type veth peer name lintrelPeer");
    // 250 alternative names of the longest length the kernel takes: some 32 KiB of the link's
    // message, more than a datagram of a dump without a mask holds.
    std::string names;
    for (int n = 0; n < 250; ++n) {
      std::string name = std::to_string(n);
      names += "link property add dev lintrelBig altname " + name +
               std::string(127 - name.size(), 'x') + "\n";
    }
    IpBatch(names);
    NetlinkInterfaceTable kept;
    const std::vector<uint8_t> start = ReadTable(kept);
    ASSERT_EQ(start.size(), if_row::TableSize(3));
    EXPECT_EQ(NameOfRow(start, 2), "lintrelBig");
    // Its announcements, and the answers about it while it is down, are as large.
    const char* changes[] = {"link set lintrelBig alias Big", "link set lintrelBig mtu 1400",
                             "link set lintrelBig up", "link set lintrelBig down"};
    for (const char* change : changes) {
      SCOPED_TRACE(change);
      Ip(change);
      const std::vector<uint8_t> reading = ReadTable(kept);
      NetlinkInterfaceTable fresh;
      EXPECT_EQ(reading, ReadTable(fresh));
      EXPECT_EQ(reading.size(), if_row::TableSize(3));
    }
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

TEST(NetlinkInterfaceTable, SpeedsAreTheKernelsMegabitsWholePastFourGigabitsAndNoneWhereItHasNone) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    // A veth runs at 10,000 Mb/s once it is up; the loopback, up too, has no speed at all.
    Ip("link add lintrelA type veth peer name lintrelB");
    Ip("link set lintrelA up");
    Ip("link set lo up");
    ASSERT_EQ(SysfsText("lintrelA", "speed"), "10000");
    const auto table = MakeSystemInterfaceTable();
    const auto locale = MakeSystemLocale();
    CIpHelper helper(*table, *locale);
    const struct {
      const char* name;
      uint64_t speed;
    } expected[] = {{"lo", 0}, {"lintrelB", 0}, {"lintrelA", 10'000'000'000}};
    const auto reading = helper.Interfaces();
    ASSERT_EQ(reading->Count(), 3);
    for (int position = 1; position <= 3; ++position) {
      const auto record = reading->Item(position);
      const auto& e = expected[position - 1];
      EXPECT_EQ(CutAtNull(record->InterfaceName()), e.name);
      EXPECT_EQ(record->Speed64(), e.speed) << e.name;
      // The row's own speed stops at what 32 bits hold, as Windows' does.
      EXPECT_EQ(static_cast<uint32_t>(record->Speed()), std::min<uint64_t>(e.speed, UINT32_MAX))
          << e.name;
    }
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

TEST(NetlinkInterfaceTable, HoldsNoFileForTheLinksItReads) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    // 200 links that are down, whose aliases change unannounced, and 20 that are up.
    IpBatch(ForEach(100, "link add lintrel@a type veth peer name lintrel@b\n"));
    IpBatch(ForEach(10, "link add lintrelUp@a type veth peer name lintrelUp@b\n"
                        "link set lintrelUp@a up\nlink set lintrelUp@b up\n"));
    const size_t before = OpenFiles();
    {
      NetlinkInterfaceTable table;
      EXPECT_EQ(ReadTable(table).size(), if_row::TableSize(221));
      Ip("link set lintrel7a alias Seventh");
      Ip("link add lintrelX type veth peer name lintrelY");
      EXPECT_EQ(ReadTable(table).size(), if_row::TableSize(223));
      EXPECT_LE(OpenFiles(), before + 2) << "its two netlink sockets, nothing else";
    }
    EXPECT_EQ(OpenFiles(), before);
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

// The description bytes of every row set to zero.
std::vector<uint8_t> WithoutDescriptions(std::vector<uint8_t> table) {
  for (size_t n = 0; table.size() >= 4 && n < if_row::ReadU32(table.data()); ++n) {
    uint8_t* row = table.data() + if_row::RowOffset(n);
    std::fill(row + if_row::kDescrLen, row + if_row::kDescr + if_row::kDescrSize, 0);
  }
  return table;
}

TEST(NetlinkInterfaceTable, AReaderThatShowsNoDescriptionsGetsEveryOtherChangeAndThemAgainOnAsking) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    NetlinkInterfaceTable kept;
    kept.ReaderShowsDescriptions(false);
    const char* changes[] = {
        "link add lintrelA type veth peer name lintrelB",
        "link set lintrelA alias Uplink",
        "link set lintrelB name lintrelC",
        "link set lintrelA mtu 9000",
        // One end at a time, so that no traffic moves the counters between the readings.
        "link set lintrelA up",
        "link set lintrelA alias Upstairs",
        "link set lintrelA down",
        "link set lintrelC up",
        "link set lintrelC alias Downlink",
        "link set lintrelC down",
        "link set lintrelA alias Again",
    };
    for (const char* change : changes) {
      SCOPED_TRACE(change);
      Ip(change);
      const std::vector<uint8_t> reading = ReadTable(kept);
      NetlinkInterfaceTable fresh;
      EXPECT_EQ(WithoutDescriptions(reading), WithoutDescriptions(ReadTable(fresh)));
    }
    kept.ReaderShowsDescriptions(true);
    const std::vector<uint8_t> reading = ReadTable(kept);
    NetlinkInterfaceTable fresh;
    EXPECT_EQ(reading, ReadTable(fresh));
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

TEST(NetlinkInterfaceTable, ATableThatGrewBetweenTheTwoCallsAsksForTheNewSize) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    NetlinkInterfaceTable table;
    uint32_t size = 0;
    ASSERT_EQ(table.GetIfTable(nullptr, &size, false), InterfaceTableService::kInsufficientBuffer);
    ASSERT_EQ(size, if_row::TableSize(1));

    Ip("link add lintrelA type veth peer name lintrelB");
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(table.GetIfTable(bytes.data(), &size, false),
              InterfaceTableService::kInsufficientBuffer);
    EXPECT_EQ(size, if_row::TableSize(3));

    // A buffer with room to spare takes the grown table at once.
    Ip("link add lintrelC type veth peer name lintrelD");
    bytes.assign(if_row::TableSize(8), 0);
    size = static_cast<uint32_t>(bytes.size());
    ASSERT_EQ(table.GetIfTable(bytes.data(), &size, false), InterfaceTableService::kNoError);
    EXPECT_EQ(if_row::ReadU32(bytes.data()), 5u);
    EXPECT_EQ(NameOfRow(bytes, 4), "lintrelC");
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

// Sends `bytes` or a little more to this namespace's loopback in datagrams of 64 KiB, which no
// one reads: loopback counts them on both sides all the same.
void PushThroughLoopback(uint64_t bytes) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  static const std::vector<char> payload(65000, 'x');
  uint64_t sent = 0;
  while (sent < bytes) {
    const ssize_t put = sendto(fd, payload.data(), payload.size(), 0,
                               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // ICMP's answer to a port no one listens on can fail the next send; it still went out.
    if (put < 0 && errno != ECONNREFUSED) break;
    sent += payload.size();
  }
  close(fd);
  ASSERT_GE(sent, bytes);
}

TEST(NetlinkInterfaceTable, SixtyFourBitCountersPassFourGibibytesAndStayWithTheirReading) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link set lo up");
    PushThroughLoopback((uint64_t{9} << 29));  // 4.5 GiB
    NetlinkInterfaceTable table;
    const std::vector<uint8_t> reading = ReadTable(table);
    ASSERT_EQ(reading.size(), if_row::TableSize(1));
    const DevCounters kernel = ReadProcNetDev().at("lo");
    ASSERT_GT(kernel.rxBytes, uint64_t{1} << 32);
    const IfFigures64 lo = Octets64(table).at(RowField(reading, 0, if_row::kIndex));
    EXPECT_EQ(lo.inOctets, kernel.rxBytes);
    EXPECT_EQ(lo.outOctets, kernel.txBytes);

    // More traffic and an announced change, so that the next size call reads every link anew:
    // the counters given stay those of the table last written.
    PushThroughLoopback(1 << 20);
    Ip("link set lo alias Loop");
    uint32_t size = 0;
    ASSERT_EQ(table.GetIfTable(nullptr, &size, false), InterfaceTableService::kInsufficientBuffer);
    ExpectOctetsOfTheSameReading(reading, Octets64(table));
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

}  // namespace
// Sets or clears IFF_UP of a link of this thread's namespace in one system call, so that the
// change falls within microseconds of the reading before it, as one made between two lines of
// the information window would.
void SetLinkUp(const char* link, bool up) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, link, IFNAMSIZ - 1);
  ASSERT_EQ(ioctl(fd, SIOCGIFFLAGS, &request), 0);
  request.ifr_flags = static_cast<short>(up ? request.ifr_flags | IFF_UP
                                            : request.ifr_flags & ~IFF_UP);
  ASSERT_EQ(ioctl(fd, SIOCSIFFLAGS, &request), 0);
  close(fd);
}

TEST(NetlinkInterfaceTable, AReadingRightAfterTheLastStillSeesEveryLinkChangeMadeBetween) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link add lintrelA type veth peer name lintrelB");
    NetlinkInterfaceTable kept;
    for (const bool up : {true, false, true}) {
      SCOPED_TRACE(up ? "lo up" : "lo down");
      const std::vector<uint8_t> before = ReadTable(kept);
      SetLinkUp("lo", up);
      const std::vector<uint8_t> after = ReadTable(kept);
      EXPECT_NE(after, before);
      NetlinkInterfaceTable fresh;
      EXPECT_EQ(after, ReadTable(fresh));
    }
    // A link gone between two readings is gone from the second; the lines of the information
    // window find their link away by that.
    ReadTable(kept);
    Ip("link del lintrelA");
    EXPECT_EQ(ReadTable(kept).size(), if_row::TableSize(1));
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

TEST(NetlinkInterfaceTable, AReadingPastTheReuseTimeHasTheTrafficSinceTheLast) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link set lo up");
    NetlinkInterfaceTable table;
    const std::vector<uint8_t> first = ReadTable(table);
    ASSERT_EQ(first.size(), if_row::TableSize(1));
    const uint64_t before = Octets64(table).at(RowField(first, 0, if_row::kIndex)).inOctets;
    PushThroughLoopback(1 << 20);
    std::this_thread::sleep_for(std::chrono::nanoseconds(NetlinkInterfaceTable::kReuseNs));
    const std::vector<uint8_t> second = ReadTable(table);
    ASSERT_EQ(second.size(), if_row::TableSize(1));
    EXPECT_GE(Octets64(table).at(RowField(second, 0, if_row::kIndex)).inOctets,
              before + (1 << 20));
    EXPECT_EQ(Octets64(table).at(RowField(second, 0, if_row::kIndex)).inOctets,
              ReadProcNetDev().at("lo").rxBytes);
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

// A reading that shows descriptions right after one that did not is for what the reader lists:
// within its reuse time it takes that reading's counters, so that the window's list costs no
// second counters dump; any other reading past the shorter reuse time has the traffic since.
TEST(NetlinkInterfaceTable, AReadingForDescriptionsInTheSameTickTakesItsCountersAndNoOtherDoes) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link set lo up");
    NetlinkInterfaceTable table;
    const auto loopbackIn = [&](bool descriptions) {
      table.ReaderShowsDescriptions(descriptions);
      const std::vector<uint8_t> reading = ReadTable(table);
      EXPECT_EQ(reading.size(), if_row::TableSize(1));
      if (reading.empty()) return uint64_t{0};
      return Octets64(table).at(RowField(reading, 0, if_row::kIndex)).inOctets;
    };
    const auto pause = [](int64_t ns) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    };
    const uint64_t tick = loopbackIn(false);
    PushThroughLoopback(1 << 20);
    pause(2 * NetlinkInterfaceTable::kReuseNs);
    EXPECT_EQ(loopbackIn(true), tick) << "the list's reading, in the tick";
    pause(2 * NetlinkInterfaceTable::kReuseNs);
    const uint64_t nextTick = loopbackIn(false);
    EXPECT_GE(nextTick, tick + (1 << 20)) << "a reading without descriptions";
    PushThroughLoopback(1 << 20);
    pause(NetlinkInterfaceTable::kDescriptionsReuseNs);
    EXPECT_GE(loopbackIn(true), nextTick + (1 << 20)) << "a list's reading past its reuse time";
    PushThroughLoopback(1 << 20);
    pause(2 * NetlinkInterfaceTable::kReuseNs);
    EXPECT_EQ(loopbackIn(true), ReadProcNetDev().at("lo").rxBytes)
        << "descriptions after descriptions";
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

// Gives a link of this thread's namespace a new alias through one rtnetlink request, answered
// before it returns: for a link that is down the kernel announces nothing.
void SetAlias(const char* link, const std::string& alias) {
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  ASSERT_GE(fd, 0);
  struct {
    nlmsghdr header;
    ifinfomsg info;
    char attributes[256];
  } request{};
  ASSERT_LT(alias.size(), sizeof request.attributes - RTA_LENGTH(0));
  request.header.nlmsg_type = RTM_NEWLINK;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
  request.info.ifi_family = AF_UNSPEC;
  request.info.ifi_index = static_cast<int>(if_nametoindex(link));
  auto* attribute = reinterpret_cast<rtattr*>(request.attributes);
  attribute->rta_type = IFLA_IFALIAS;
  attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(alias.size()));
  std::memcpy(RTA_DATA(attribute), alias.data(), alias.size());
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.info) + RTA_ALIGN(attribute->rta_len);
  ASSERT_EQ(send(fd, &request, request.header.nlmsg_len, 0),
            static_cast<ssize_t>(request.header.nlmsg_len));
  char answer[1024];
  ASSERT_GT(recv(fd, answer, sizeof answer, 0), 0);
  const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
  ASSERT_EQ(header->nlmsg_type, NLMSG_ERROR);
  EXPECT_EQ(static_cast<const nlmsgerr*>(NLMSG_DATA(header))->error, 0);
  close(fd);
}

TEST(NetlinkInterfaceTable, AReadingWithDescriptionsRightAfterOneWithoutHasTheNewAliasOfALinkThatIsDown) {
  const bool ran = InFreshNetworkNamespace(true, [] {
    Ip("link add lintrelA type veth peer name lintrelB");
    NetlinkInterfaceTable kept;
    for (const char* alias : {"First", "Second"}) {
      SCOPED_TRACE(alias);
      // Past the time a reading serves, so that this one goes to the kernel, as the window's
      // tick does before the list is made anew.
      std::this_thread::sleep_for(std::chrono::nanoseconds(NetlinkInterfaceTable::kReuseNs));
      kept.ReaderShowsDescriptions(false);
      ReadTable(kept);
      SetAlias("lintrelA", alias);
      kept.ReaderShowsDescriptions(true);
      const std::vector<uint8_t> reading = ReadTable(kept);
      NetlinkInterfaceTable fresh;
      EXPECT_EQ(reading, ReadTable(fresh));
    }
  });
  if (!ran) GTEST_SKIP() << "no permission to make a network namespace";
}

}  // namespace lintrel
