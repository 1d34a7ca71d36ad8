// SPDX-License-Identifier: MIT
// The least a terminal meter that shows the link counters once a second costs: it sleeps to just
// past each turn of the second, takes one bare counter dump and writes one line. scripts/measure-
// cost runs it beside lintrel-cli watch, so that what the watch does beyond that can be told from
// what any such meter pays on this machine (the wake-up, the kernel's dump, the write).
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "floor/stats_dump.h"

int main() {
  StatsDump dump;
  for (;;) {
    timespec wake{};
    clock_gettime(CLOCK_REALTIME, &wake);
    wake.tv_sec += 1;
    wake.tv_nsec = 2'000'000;
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &wake, nullptr);
    uint64_t bytes = 0;
    if (dump.Run(bytes) < 0) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(bytes));
    if (std::fflush(stdout) != 0) return 1;
  }
}
