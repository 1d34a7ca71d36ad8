// SPDX-License-Identifier: MIT
// A week in the life of the monitor window, on the in-memory platform: every wake of its update
// timer in seven days, which sleeps until just past each turn of the clock's second (now and
// then a little late, as on a busy machine, or a few ms early), over a scripted interface table
// in which links come and go, 32-bit counters wrap, a counter drops back to 0, readings fail, and
// the clock is set back an hour and forward an hour. The links' counters grow with the time that
// passes, at each stretch's rate, so a tick that comes late or early shows that rate all the
// same. It checks every wake and every processed tick as it goes and ends with status 1 at the
// first that is wrong; at the end it prints the peak memory and the time per timer event.
//
//   simulated_week [DAYS]   (7 by default)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

constexpr int64_t kResetMs = 20'000;  // tmrReset's interval
constexpr int kEarlyMs = 3;           // how early a timer that runs early wakes
constexpr int64_t kHour = 3600;
constexpr int kSoftwareLoopback = 24;

// The process's peak resident memory so far, in KiB.
long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
  }
  return -1;
}

struct SimLink {
  uint32_t index;
  std::string name;
  uint32_t type;
  bool wide;  // the platform gives 64-bit counters for it; otherwise only the wrapping 32 bits
  uint64_t in = 0, out = 0;
  uint64_t inRate = 0, outRate = 0;  // bytes a second in this second
  uint64_t inCarry = 0, outCarry = 0;  // byte-milliseconds not yet a whole byte
  int busyFor = 0, quietFor = 0;  // seconds left of the current stretch
  uint64_t rate = 0;              // bytes a second while busy
  int64_t goesAwayAt = -1;        // second of the week; -1: stays
};

class Week {
 public:
  explicit Week(int64_t days) : seconds_(days * 24 * kHour) {
    fakes_.clock.seconds = kStartClock;
    links_ = {{1, "lo", kSoftwareLoopback, true},
              {2, "eth0", 6, true},
              {3, "wlan0", 71, false}};
    WriteTable();
    skin_.Load();
    monitor_.Load();
    monitor_.Start();
    NoteResetStarts();
  }

  int Run() {
    const auto started = std::chrono::steady_clock::now();
    long peakAfterAnHour = 0;
    for (int64_t second = 0; second < seconds_; ++second) {
      StepTheLinks(second);
      // The fake keeps every call it was given; a week of them would be the fake's memory.
      fakes_.interfaceTable.calls.clear();
      const int entry = form().ListIndex(frmBandWidth::cmbInterfaces);
      if (std::uniform_int_distribution<int>(0, 999)(random_) == 0) {
        RunTheClock(Sleep() - kEarlyMs);
        if (!Wake(second)) return 1;
        if (!fakes_.interfaceTable.calls.empty())
          return Fail(second, "a wake before the turn of the second was processed"), 1;
        ++earlyWakes_;
      }
      const int64_t last = fakes_.clock.seconds;
      const int64_t lastTickMs = elapsedMs_;
      RunTheClock(Sleep() + Lateness());
      if (fakes_.clock.seconds != last + 1)
        return Fail(second, "tmrUpdate did not wake in the next second"), 1;
      StepTheClock(second);
      if (!Wake(second)) return 1;
      if (fakes_.interfaceTable.calls.empty())
        return Fail(second, "the wake at the turn of a second was not processed"), 1;
      if (!CheckTick(second, entry, elapsedMs_ - lastTickMs)) return 1;
      failNextReading_ = false;
      fakes_.interfaceTable.failWith.reset();
      if (second == kHour) peakAfterAnHour = PeakKib();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("simulated %lld s: %lld timer events (%d of them early), %lld processed ticks "
                "(%lld of them checked to the byte)\n",
                static_cast<long long>(seconds_), static_cast<long long>(events_), earlyWakes_,
                static_cast<long long>(processed_), static_cast<long long>(steadyTicks_));
    std::printf("links appeared %d, went away %d; 32-bit wraps %d; counter drops %d; failed "
                "readings %d; entry changes %d; tops cleared after a quiet stretch %d\n",
                appeared_, wentAway_, wraps_, drops_, failedReadings_, entryChanges_,
                topsCleared_);
    std::printf("peak memory: %ld KiB after the first hour, %ld KiB at the end\n",
                peakAfterAnHour, PeakKib());
    std::printf("time: %.3f s in all, %.2f us per timer event, %.2f us per processed tick\n",
                elapsed, elapsed * 1e6 / static_cast<double>(events_),
                elapsed * 1e6 / static_cast<double>(processed_));
    return 0;
  }

 private:
  static constexpr int64_t kStartClock = 3'900'000'000;

  fake::FakeForm& form() { return fakes_.ui.FormNamed(frmBandWidth::kName); }

  // An hour back on the second day, an hour forward on the fourth, while the timer sleeps: as
  // the end and the start of summer time, or a time server's step.
  void StepTheClock(int64_t second) {
    if (second == 36 * kHour) fakes_.clock.seconds -= kHour;
    if (second == 84 * kHour) fakes_.clock.seconds += kHour;
  }

  int Sleep() { return form().TimerInterval(frmBandWidth::tmrUpdate); }

  // How late a wake comes: mostly a little, once an hour or so most of a second.
  int Lateness() {
    if (std::uniform_int_distribution<int>(0, 3599)(random_) == 0) return 990;
    return std::uniform_int_distribution<int>(0, 20)(random_);
  }

  // The clock runs on, and so do the time the timers keep and the traffic.
  void RunTheClock(int64_t ms) {
    elapsedMs_ += ms;
    fakes_.clock.Run(ms);
    for (SimLink& link : links_) {
      const uint64_t before = link.in;
      Accrue(link.in, link.inCarry, link.inRate, ms);
      Accrue(link.out, link.outCarry, link.outRate, ms);
      if (!link.wide && (before >> 32) != (link.in >> 32)) ++wraps_;
    }
    WriteTable();
  }
  static void Accrue(uint64_t& counter, uint64_t& carry, uint64_t rate, int64_t ms) {
    carry += rate * static_cast<uint64_t>(ms);
    counter += carry / 1000;
    carry %= 1000;
  }

  // tmrUpdate wakes where the clock stands; tmrReset first if it fell due while it slept.
  bool Wake(int64_t second) {
    RunTheResetTimer();
    if (!form().FireTimer(frmBandWidth::tmrUpdate)) return Fail(second, "tmrUpdate was left off");
    NoteResetStarts();
    ++events_;
    return true;
  }

  void StepTheLinks(int64_t second) {
    linksChanged_ = false;
    // A link of a container or a VPN every two hours or so, for about an hour.
    if (std::uniform_int_distribution<int>(0, 7199)(random_) == 0) {
      SimLink link{nextIndex_, "veth" + std::to_string(nextIndex_), 6, nextIndex_ % 2 == 0};
      link.goesAwayAt = second + std::uniform_int_distribution<int64_t>(60, 2 * kHour)(random_);
      ++nextIndex_;
      links_.push_back(link);
      ++appeared_;
      linksChanged_ = true;
    }
    std::erase_if(links_, [&](const SimLink& link) {
      const bool gone = link.goesAwayAt == second;
      wentAway_ += gone;
      linksChanged_ = linksChanged_ || gone;
      return gone;
    });
    // A driver reloaded once a day: the wired link's counters start again at 0.
    if (second % (24 * kHour) == 12 * kHour + 7) {
      links_[1].in = links_[1].out = 0;
      ++drops_;
      linksChanged_ = true;
    }
    uint64_t allLinks = 0;
    for (SimLink& link : links_) {
      Traffic(link);
      allLinks += link.inRate;
    }
    busiestRate_ = std::max(busiestRate_, allLinks);
    // A reading that fails now and then (the service refused, or a link kept coming up).
    if (std::uniform_int_distribution<int>(0, 10799)(random_) == 0) {
      failNextReading_ = true;
      fakes_.interfaceTable.failWith = InterfaceTableService::kNotSupported;
      ++failedReadings_;
    }
    // The user picks another entry now and then.
    if (std::uniform_int_distribution<int>(0, 1799)(random_) == 0) {
      const int entries = form().ListCount(frmBandWidth::cmbInterfaces);
      form().SetListIndex(frmBandWidth::cmbInterfaces,
                          std::uniform_int_distribution<int>(0, entries - 1)(random_));
      ++entryChanges_;
    }
    WriteTable();
  }

  // Busy stretches at a steady rate, up to a fast link's speed, and quiet stretches long enough
  // for the tops to be cleared.
  void Traffic(SimLink& link) {
    if (link.busyFor == 0 && link.quietFor == 0) {
      if (std::bernoulli_distribution(0.5)(random_)) {
        link.busyFor = std::uniform_int_distribution<int>(1, 600)(random_);
        link.rate = std::uniform_int_distribution<uint64_t>(1, 120'000'000)(random_);
      } else {
        link.quietFor = std::uniform_int_distribution<int>(1, 90)(random_);
      }
    }
    link.inRate = link.outRate = 0;
    if (link.busyFor > 0) {
      --link.busyFor;
      link.inRate = link.rate;
      link.outRate = link.rate / 9;
    } else {
      --link.quietFor;
    }
  }

  void WriteTable() {
    std::vector<fake::IfRowFields> rows;
    std::vector<IfFigures64> octets;
    for (const SimLink& link : links_) {
      fake::IfRowFields row = fake::DescribedRow(link.name, static_cast<uint32_t>(link.in),
                                               static_cast<uint32_t>(link.out));
      row.index = link.index;
      row.type = link.type;
      rows.push_back(row);
      if (link.wide) octets.push_back({link.index, link.in, link.out});
    }
    fakes_.interfaceTable.table = fake::BuildIfTable(rows);
    fakes_.interfaceTable.octets64 = octets;
  }

  // tmrReset as the real timer runs it: every 20 s counted from its last start.
  void RunTheResetTimer() {
    for (; resetDueMs_ <= elapsedMs_; resetDueMs_ += kResetMs)
      form().FireTimer(frmBandWidth::tmrReset);
  }
  void NoteResetStarts() {
    const int starts = form().timerStarts[frmBandWidth::tmrReset];
    if (starts == resetStarts_) return;
    resetStarts_ = starts;
    resetDueMs_ = elapsedMs_ + kResetMs;
  }

  // The figure of a label: what follows its caption, without the grouping, as a number of KB
  // (or of bytes for the "BS" form). Nothing when the text is not one.
  static std::optional<double> Figure(const std::string& text, const std::string& caption) {
    if (text.rfind(caption, 0) != 0) return std::nullopt;
    std::string digits;
    for (char c : text.substr(caption.size())) {
      if (c == ',') continue;
      if (c == ' ') break;
      if ((c < '0' || c > '9') && c != '.') return std::nullopt;
      digits += c;
    }
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
  }

  // Bytes the label's amount stands for: "Down: 12.50 KBS " or "Down: 700 BS ".
  static std::optional<double> AmountBytes(const std::string& text, const std::string& caption) {
    const std::optional<double> figure = Figure(text, caption);
    if (!figure) return std::nullopt;
    return text.ends_with(" KBS ") ? *figure * 1024 : *figure;
  }

  // The rates of the links the chosen entry stands for, in this second; how many links they are.
  int RatesOfEntry(int entry, uint64_t& in, uint64_t& out) const {
    in = out = 0;
    int links = 0;
    for (size_t n = 0; n < links_.size(); ++n) {
      const SimLink& link = links_[n];
      const bool counts = entry == 0 ? link.type != kSoftwareLoopback
                                     : static_cast<int>(n) + 1 == entry;
      if (!counts) continue;
      in += link.inRate;
      out += link.outRate;
      ++links;
    }
    return links;
  }

  // entry: the entry chosen when the tick began, the one it read; sinceMs: the time since the
  // last processed tick.
  bool CheckTick(int64_t second, int entry, int64_t sinceMs) {
    ++processed_;
    const std::string down = form().Text(frmBandWidth::lblDSpeed);
    const std::string up = form().Text(frmBandWidth::lblUSpeed);
    const std::string top = form().Text(frmBandWidth::lblDownloadSpeedTop);
    const std::string topUp = form().Text(frmBandWidth::lblUploadSpeedTop);
    const std::optional<double> downBytes = AmountBytes(down, "Down: ");
    const std::optional<double> upBytes = AmountBytes(up, "Up: ");
    const std::optional<double> topKb = Figure(top, "Top download: ");
    const std::optional<double> topUpKb = Figure(topUp, "Top upload: ");
    const std::optional<double> avgKb =
        Figure(form().Text(frmBandWidth::lblDownloadSpeedAverage), "Avg. download: ");
    const std::optional<double> avgUpKb =
        Figure(form().Text(frmBandWidth::lblUploadSpeedAverage), "Avg upload: ");
    const std::optional<double> received = Figure(form().Text(frmBandWidth::lblRecv), "Received: ");
    const std::optional<double> sent = Figure(form().Text(frmBandWidth::lblSent), "Sent: ");
    if (!downBytes || !upBytes || !topKb || !topUpKb || !avgKb || !avgUpKb || !received ||
        !sent) {
      return Fail(second, "a figure that is not a number of 0 or more: '" + down + "' '" + up +
                              "' '" + top + "' '" + topUp + "' '" +
                              form().Text(frmBandWidth::lblRecv) + "'");
    }

    uint64_t in = 0, out = 0;
    const int links = RatesOfEntry(entry, in, out);
    // The texts round to a hundredth of a KB; each counter is whole bytes, a byte either way
    // over the time between the readings.
    const double rounding = 0.005 * 1024 + 0.5 + links * 1000.0 / static_cast<double>(sinceMs);
    topRounding_ = std::max(topRounding_, rounding);
    if (*downBytes > static_cast<double>(in) + rounding ||
        *upBytes > static_cast<double>(out) + rounding)
      return Fail(second, "an amount above this second's rate: " + down + "/" + up + " for " +
                              std::to_string(in) + "/" + std::to_string(out));
    // Where nothing changed since the last tick but the traffic, the amounts are the rates of
    // the time since, however long it was.
    const bool steady = entry == lastEntry_ && !linksChanged_ && !failNextReading_ &&
                        !nothingToCompare_;
    if (steady && (*downBytes + rounding < static_cast<double>(in) ||
                   *upBytes + rounding < static_cast<double>(out)))
      return Fail(second, "an amount below this second's rate: " + down + "/" + up + " for " +
                              std::to_string(in) + "/" + std::to_string(out));
    steadyTicks_ += steady;
    nothingToCompare_ = failNextReading_;

    // A top is one of the amounts of the last twenty seconds, whichever entry was chosen then.
    if (*topKb * 1024 > static_cast<double>(busiestRate_) + topRounding_)
      return Fail(second, "a top no link could carry: " + top);

    // After twenty quiet seconds of the whole entry the tops are cleared.
    quietSeconds_ = in == 0 && out == 0 && entry == lastEntry_ ? quietSeconds_ + 1 : 0;
    lastEntry_ = entry;
    if (quietSeconds_ > 21) {
      if (*topKb != 0 || *topUpKb != 0) return Fail(second, "tops kept after a quiet stretch");
      if (quietSeconds_ == 22) ++topsCleared_;
    }

    // The list follows the links, unless the reading failed.
    if (!failNextReading_) {
      if (form().ListCount(frmBandWidth::cmbInterfaces) != static_cast<int>(links_.size()) + 1)
        return Fail(second, "the list does not follow the links");
      for (size_t n = 0; n < links_.size(); ++n) {
        const std::string item =
            form().ListItem(frmBandWidth::cmbInterfaces, static_cast<int>(n) + 1);
        if (item != links_[n].name) return Fail(second, "the list names another link: " + item);
      }
    }
    return true;
  }

  // Says what went wrong; false, for the checks to return.
  static bool Fail(int64_t second, const std::string& what) {
    std::fprintf(stderr, "simulated_week: second %lld: %s\n", static_cast<long long>(second),
                 what.c_str());
    return false;
  }

  const int64_t seconds_;
  fake::FakePlatform fakes_;
  Settings settings_{fakes_.profiles, fakes_.locale, "Lintrel.ini"};
  frmSkin skin_{fakes_.platform};
  frmBandWidth monitor_{fakes_.platform, settings_, skin_};
  std::mt19937_64 random_{20261224};
  std::vector<SimLink> links_;
  uint32_t nextIndex_ = 4;
  bool failNextReading_ = false;
  bool nothingToCompare_ = true;  // the first tick, and the one after a failed reading
  bool linksChanged_ = false;  // a link came or went, or a counter dropped, in this second
  int64_t steadyTicks_ = 0;    // ticks whose amounts were checked to the byte
  uint64_t busiestRate_ = 0;  // the most bytes a second all links together received
  double topRounding_ = 0;    // the most an amount has been allowed above the rates
  int lastEntry_ = 0;
  int resetStarts_ = 0;
  int64_t elapsedMs_ = 0, resetDueMs_ = 0;  // the time the timers keep
  int64_t quietSeconds_ = 0, events_ = 0, processed_ = 0;
  int earlyWakes_ = 0, appeared_ = 0, wentAway_ = 0, wraps_ = 0, drops_ = 0, failedReadings_ = 0,
      entryChanges_ = 0, topsCleared_ = 0;
};

}  // namespace
}  // namespace lintrel

int main(int argc, char** argv) {
  const long long days = argc > 1 ? std::atoll(argv[1]) : 7;
  if (days <= 0) {
    std::fprintf(stderr, "usage: simulated_week [DAYS]\n");
    return 2;
  }
  return lintrel::Week(days).Run();
}
