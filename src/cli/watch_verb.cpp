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

#include "cli/verbs.h"
#include "monitor/entry_octets.h"
#include "monitor/traffic_sampler.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {
namespace {

// As the window's reset timer: the tops are cleared 20 seconds after they last rose.
constexpr auto kTopsResetInterval = std::chrono::seconds(20);

struct WatchOptions {
  int interfaceEntry = 0;  // 0 all interfaces, N the record at position N of a reading
  std::optional<int> count;
  bool json = false;
};

// A whole number of 0 or more, nothing else around it.
std::optional<int> ParseNonNegative(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<WatchOptions> ParseOptions(const std::vector<std::string>& args) {
  WatchOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--json") {
      options.json = true;
      continue;
    }
    if (option != "--interface" && option != "--count") {
      std::fprintf(stderr, "lintrel-cli watch: unknown option '%s'\n", option.c_str());
      return std::nullopt;
    }
    if (i + 1 == args.size()) {
      std::fprintf(stderr, "lintrel-cli watch: %s needs a value\n", option.c_str());
      return std::nullopt;
    }
    const std::string& text = args[++i];
    const std::optional<int> value = ParseNonNegative(text);
    if (!value) {
      std::fprintf(stderr, "lintrel-cli watch: %s needs a whole number of 0 or more, not '%s'\n",
                   option.c_str(), text.c_str());
      return std::nullopt;
    }
    if (option == "--interface") {
      options.interfaceEntry = *value;
    } else {
      options.count = *value;
    }
  }
  return options;
}

// One reading, as the window takes it: the counters of every interface but the loopback for all
// interfaces, or the chosen record's. A record the reading does not have counts as nothing.
std::vector<InterfaceOctets> ReadOctets(CIpHelper& helper, int entry, bool& missingReported) {
  const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
  if (entry != 0 && !reading->Item(entry) && !helper.LastReadingFailed() && !missingReported) {
    std::fprintf(stderr,
                 "lintrel-cli watch: interface %d is not in the reading (%d interfaces); its "
                 "counters count as 0\n",
                 entry, static_cast<int>(reading->Count()));
    missingReported = true;
  }
  return OctetsOfEntry(*reading, entry);
}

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

void PrintJson(const SampleResult& result, const SamplerState& state) {
  const SamplerTexts& t = result.texts;
  const std::pair<const char*, std::string> fields[] = {
      {"lblRecv", JsonString(t.Recv)},
      {"lblSent", JsonString(t.Sent)},
      {"lblDSpeed", JsonString(t.DSpeed)},
      {"lblUSpeed", JsonString(t.USpeed)},
      {"lblDownloadSpeedTop", JsonString(t.DownloadSpeedTop)},
      {"lblUploadSpeedTop", JsonString(t.UploadSpeedTop)},
      {"lblDownloadSpeedAverage", JsonString(t.DownloadSpeedAverage)},
      {"lblUploadSpeedAverage", JsonString(t.UploadSpeedAverage)},
      {"received", std::to_string(result.received)},
      {"sent", std::to_string(result.sent)},
      {"receivedAmount", std::to_string(result.receivedAmount)},
      {"sentAmount", std::to_string(result.sentAmount)},
      {"topDownload", JsonNumber(state.TopDownload)},
      {"topUpload", JsonNumber(state.TopUpload)},
      {"averageDownload", JsonNumber(state.AverageDownload)},
      {"averageUpload", JsonNumber(state.AverageUpload)},
  };
  std::string line = "{";
  for (const auto& [key, value] : fields) {
    if (line.size() > 1) line += ',';
    line += JsonString(key) + ':' + value;
  }
  std::printf("%s}\n", line.c_str());
}

// Sleeps to just past the next turn of a second and gives the second it woke in, read from the
// clock it slept by: another clock (time() reads a coarser one) could still show the old second
// and cost a whole second more.
std::chrono::sys_seconds SleepPastTheNextSecond() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  std::this_thread::sleep_for(floor<seconds>(now) + seconds(1) - now + milliseconds(2));
  return floor<seconds>(system_clock::now());
}

}  // namespace

int RunWatch(const std::vector<std::string>& args) {
  const std::optional<WatchOptions> options = ParseOptions(args);
  if (!options) return 2;

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  TrafficSampler sampler(*locale);
  bool missingReported = false;

  // As the window does from its start: one sample a second, the first once the clock has moved to
  // a later second. A clock set back is taken as it stands; never two samples in one second.
  // Unlike the window's 100 ms timer the watch sleeps to just past the next whole second, so it
  // wakes once a second and no more.
  std::chrono::sys_seconds lastSampleTime =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  auto topsResetDue = std::chrono::steady_clock::now() + kTopsResetInterval;
  for (int ticks = 0; !options->count || ticks < *options->count;) {
    const std::chrono::sys_seconds now = SleepPastTheNextSecond();
    if (std::chrono::steady_clock::now() >= topsResetDue) {
      sampler.ResetTops();
      topsResetDue += kTopsResetInterval;
    }
    if (now == lastSampleTime) continue;  // woke early: the turn of the second is still to come
    lastSampleTime = now;

    const SampleResult result =
        sampler.Sample(ReadOctets(helper, options->interfaceEntry, missingReported));
    if (result.topRaised) topsResetDue = std::chrono::steady_clock::now() + kTopsResetInterval;

    if (options->json) {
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
