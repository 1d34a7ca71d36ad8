// SPDX-License-Identifier: MIT
// lintrel-cli watch: the monitor window's eight figures in a terminal, once a second.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "cli/verbs.h"
#include "monitor/entry_octets.h"
#include "monitor/traffic_sampler.h"
#include "monitor/update_gate.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {
namespace {

// The chosen interface as the watch follows it: by its interface index, which stays with it
// while links before it in the list come and go.
class WatchedEntry {
 public:
  explicit WatchedEntry(InterfaceChoice choice) : choice_(std::move(choice)) {}

  // This reading's counters of the entry; none once a reading no longer has the interface.
  std::optional<std::vector<InterfaceOctets>> Read(CIpHelper& helper) {
    const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
    if (helper.LastReadingFailed()) {
      // As the window takes such a second: nothing to show, nothing to compare.
      if (!failureReported_) ReportFailedReading("watch", helper);
      failureReported_ = true;
      return std::vector<InterfaceOctets>();
    }
    const int position = choice_.position == 0 ? 0 : PositionOfIndex(*reading, choice_.index);
    if (choice_.position != 0 && position == 0) {
      ReportInterfaceGone("watch", choice_);
      return std::nullopt;
    }
    return OctetsOfEntry(*reading, position);
  }

 private:
  InterfaceChoice choice_;
  bool failureReported_ = false;
};

std::string JsonNumber(double value) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

void PrintTexts(const SamplerTexts& texts) {
  for (const std::string* text :
       {&texts.Recv, &texts.Sent, &texts.DSpeed, &texts.USpeed, &texts.DownloadSpeedTop,
        &texts.UploadSpeedTop, &texts.DownloadSpeedAverage, &texts.UploadSpeedAverage}) {
    std::printf("%s\n", text->c_str());
  }
  std::printf("\n");
}

// A label's text without the blanks that pad it on the window.
std::string Text(const std::string& text) {
  return JsonString(text.substr(0, text.find_last_not_of(' ') + 1));
}

// Each figure as the window shows it, and beside it its number in bytes (per second for the
// amounts, the tops and the averages).
void PrintJson(const SampleResult& result, const SamplerState& state) {
  const SamplerTexts& t = result.texts;
  const std::pair<const char*, std::string> fields[] = {
      {"received", Text(t.Recv)},
      {"receivedBytes", std::to_string(result.received)},
      {"sent", Text(t.Sent)},
      {"sentBytes", std::to_string(result.sent)},
      {"download", Text(t.DSpeed)},
      {"downloadBytes", std::to_string(result.receivedAmount)},
      {"upload", Text(t.USpeed)},
      {"uploadBytes", std::to_string(result.sentAmount)},
      {"downloadTop", Text(t.DownloadSpeedTop)},
      {"downloadTopBytes", JsonNumber(state.TopDownload)},
      {"uploadTop", Text(t.UploadSpeedTop)},
      {"uploadTopBytes", JsonNumber(state.TopUpload)},
      {"downloadAverage", Text(t.DownloadSpeedAverage)},
      {"downloadAverageBytes", JsonNumber(state.AverageDownload)},
      {"uploadAverage", Text(t.UploadSpeedAverage)},
      {"uploadAverageBytes", JsonNumber(state.AverageUpload)},
  };
  std::string line = "{";
  for (const auto& [key, value] : fields) {
    if (line.size() > 1) line += ',';
    line += JsonString(key) + ':' + value;
  }
  std::printf("%s}\n", line.c_str());
}

// The second the system clock shows, in seconds since 1970.
int64_t CurrentSecond() {
  using namespace std::chrono;
  return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

// Sleeps to just past the next turn of a second and gives the second it woke in, read from the
// clock it slept by: another clock (time() reads a coarser one) could still show the old second
// and cost a whole second more.
int64_t SleepPastTheNextSecond() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  std::this_thread::sleep_for(floor<seconds>(now) + seconds(1) - now +
                              milliseconds(kPastTheTurnMs));
  return CurrentSecond();
}

}  // namespace

int RunWatch(const std::vector<std::string>& args) {
  const std::optional<GivenOptions> options =
      ParseOptions("watch", args, {{"--interface", true}, {"--count", true}, {"--json"}});
  if (!options) return 2;
  std::optional<int> count;
  if (const auto given = options->find("--count"); given != options->end()) {
    count = WholeNumberOption("watch", "--count", given->second, 1);
    if (!count) return 2;
  }
  const auto named = options->find("--interface");
  const bool json = options->contains("--json");

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  int status = 0;
  std::optional<InterfaceChoice> choice = ChooseFromFirstReading(
      "watch", helper, named == options->end() ? "0" : std::string_view(named->second), status);
  if (!choice) return status;
  // A description may have chosen the interface; from now on the watch shows only figures.
  table->ReaderShowsDescriptions(false);
  WatchedEntry entry(std::move(*choice));
  TrafficSampler sampler(*locale);
  // The amounts are per second of the time between two readings, which a late wake or a clock
  // set back makes more or less than the second between the ticks.
  const std::unique_ptr<Clock> clock = MakeSystemClock();
  int64_t sampledAtMs = 0;

  // As the window does from its start: one sample a second, the first once the clock has moved to
  // another second. The watch sleeps to just past each turn of a second, as the window's timer
  // does, and has no timer of its own for the tops.
  int64_t lastSampleSecond = CurrentSecond();
  TopsReset topsReset(clock->MonotonicMilliseconds());
  for (int ticks = 0; !count || ticks < *count;) {
    const int64_t now = SleepPastTheNextSecond();
    if (topsReset.Due(clock->MonotonicMilliseconds())) sampler.ResetTops();
    // Woke early: the turn of the second is still to come.
    if (!IsNewSecond(lastSampleSecond, now)) continue;
    lastSampleSecond = now;

    const int64_t readAtMs = clock->MonotonicMilliseconds();
    std::optional<std::vector<InterfaceOctets>> octets = entry.Read(helper);
    if (!octets) return 1;
    const SampleResult result = sampler.Sample(std::move(*octets), readAtMs - sampledAtMs);
    sampledAtMs = readAtMs;
    if (result.topRaised) topsReset.TopRaised(clock->MonotonicMilliseconds());

    if (json) {
      PrintJson(result, sampler.State());
    } else {
      PrintTexts(result.texts);
    }
    // Each tick reaches a pipe at once; a reader that went away ends the watch.
    if (std::fflush(stdout) != 0) return 1;
    ++ticks;
  }
  return 0;
}

}  // namespace lintrel::cli
