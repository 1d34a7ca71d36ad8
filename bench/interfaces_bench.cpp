// SPDX-License-Identifier: MIT
// One reading of the interface table through CIpHelper, beside the cheapest way the kernel hands
// out link counters: a bare RTM_GETSTATS dump of IFLA_STATS_LINK_64; the reading of a reader that
// shows no descriptions; and the reading right after a link changed. Run by
// scripts/bench-interfaces, which makes the link the last one changes.
#include <benchmark/benchmark.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "floor/stats_dump.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"

namespace {

void BM_StatsDump(benchmark::State& state) {
  StatsDump dump;
  uint64_t bytes = 0;
  int links = 0;
  for (auto _ : state) {
    links = dump.Run(bytes);
    benchmark::DoNotOptimize(bytes);
  }
  if (links < 0) state.SkipWithError("the statistics dump failed");
  state.counters["links"] = links;
}
BENCHMARK(BM_StatsDump);

// Readings through CIpHelper; `change`, when given, is made before each and not timed.
template <typename Change>
void Readings(benchmark::State& state, bool descriptionsShown, Change&& change) {
  const auto table = lintrel::MakeSystemInterfaceTable();
  const auto locale = lintrel::MakeSystemLocale();
  lintrel::CIpHelper helper(*table, *locale);
  table->ReaderShowsDescriptions(descriptionsShown);
  helper.Interfaces();
  int links = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool changed = change();
    state.ResumeTiming();
    if (!changed) {
      state.SkipWithError("the link could not be changed");
      break;
    }
    const auto reading = helper.Interfaces();
    links = reading->Count();
    benchmark::DoNotOptimize(reading);
  }
  if (links == 0) state.SkipWithError("the interface table could not be read");
  state.counters["links"] = links;
}

void BM_Interfaces(benchmark::State& state) {
  Readings(state, true, [] { return true; });
}
BENCHMARK(BM_Interfaces);

// As lintrel-cli watch reads: its figures need no description.
void BM_InterfacesShowingNoDescriptions(benchmark::State& state) {
  Readings(state, false, [] { return true; });
}
BENCHMARK(BM_InterfacesShowingNoDescriptions);

// Sets a link's MTU through rtnetlink, as `ip link set` would, which the kernel announces.
class MtuSetter {
 public:
  MtuSetter() : fd_(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
  ~MtuSetter() { close(fd_); }

  bool Set(unsigned index, uint32_t mtu) {
    struct {
      nlmsghdr header;
      ifinfomsg link;
      rtattr mtuHeader;
      uint32_t mtu;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_NEWLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    request.header.nlmsg_seq = ++sequence_;
    request.link.ifi_index = static_cast<int>(index);
    request.mtuHeader.rta_len = RTA_LENGTH(sizeof mtu);
    request.mtuHeader.rta_type = IFLA_MTU;
    request.mtu = mtu;
    if (send(fd_, &request, sizeof request, 0) != sizeof request) return false;
    struct {
      nlmsghdr header;
      nlmsgerr error;
    } answer{};
    return recv(fd_, &answer, sizeof answer, 0) >= static_cast<ssize_t>(sizeof answer) &&
           answer.header.nlmsg_type == NLMSG_ERROR && answer.error.error == 0;
  }

 private:
  int fd_;
  uint32_t sequence_ = 0;
};

// A reading right after one link changed: the MTU of lb1a, the first link of the namespace that
// scripts/bench-interfaces makes, goes back and forth between two values.
void BM_InterfacesAfterALinkChange(benchmark::State& state) {
  const unsigned index = if_nametoindex("lb1a");
  if (index == 0) {
    state.SkipWithError("no link lb1a: run in the namespace scripts/bench-interfaces makes");
    return;
  }
  MtuSetter setter;
  uint32_t mtu = 1500;
  Readings(state, true, [&] {
    mtu = mtu == 1500 ? 1400 : 1500;
    return setter.Set(index, mtu);
  });
}
BENCHMARK(BM_InterfacesAfterALinkChange);

}  // namespace

BENCHMARK_MAIN();
