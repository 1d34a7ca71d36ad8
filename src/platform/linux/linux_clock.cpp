// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/system.h"
#include "text/local_seconds.h"

namespace lintrel {

namespace {

// A file's first line, without its newline; empty where it cannot be read. The C library's
// reading, not a stream: a stream's first use pages in a good part of the C++ library (its
// locales and facets) to read one line.
std::string FirstLine(const char* path) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  std::string text;
  char buffer[128];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.find('\n') != std::string::npos) break;
  }
  close(file);
  return text.substr(0, text.find('\n'));
}

// The precise wall clock, the one a timer's wait is measured against: time() reads a coarse copy
// of it that lags by up to a few milliseconds, so that a timer armed for the turn of a second
// could wake to find the old second still showing.
timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

class LinuxClock : public Clock {
 public:
  // The local calendar fields counted as days and seconds: no zone rule is applied to them again.
  int64_t LocalSeconds() override { return LocalSecondsAt(Now().tv_sec); }

  // Every zone's offset is whole seconds, so the local second turns with the universal one.
  int MillisecondsIntoSecond() override { return static_cast<int>(Now().tv_nsec / 1'000'000); }

  // CLOCK_MONOTONIC stands still while the machine sleeps, as the traffic does: the first reading
  // after a resume is not spread over the hours asleep.
  int64_t MonotonicMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }

  int64_t UnixSeconds() override { return Now().tv_sec; }

  // The local calendar fields counted as days and seconds: no zone rule is applied to them again.
  int64_t LocalSecondsAt(int64_t unixSeconds) override {
    const std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) gmtime_r(&at, &local);
    return LocalSecondsOf(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                          local.tm_sec);
  }

  // The kernel makes a random identity at each boot; every namespace and process sees the same.
  std::string BootId() override {
    if (bootId_.empty()) bootId_ = FirstLine("/proc/sys/kernel/random/boot_id");
    return bootId_;
  }

 private:
  std::string bootId_;
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<LinuxClock>(); }

}  // namespace lintrel
