#include "monitor/traffic_sampler.h"

#include "text/number_format.h"

namespace lintrel {
namespace {

constexpr const char* kTotalPattern = "###,###,###,###,##0 KB";
constexpr const char* kRatePattern = "###,###,###,###,#0.#0 KB/s";
constexpr const char* kKilobytesPattern = "0.#0 KBS ";
constexpr const char* kBytesPattern = "0 BS ";

// The bytes moved between two readings of a counter. The platform's counters are 32 bits wide,
// so a reading below the previous one is either a counter that wrapped (the difference modulo
// 2^32 is below 2^31) or one that dropped through a reset or an interface that went away (0,
// never a negative amount). Sums over several interfaces follow the same rule, so one wrapped
// counter among them still counts.
uint64_t CounterAmount(uint64_t previous, uint64_t current) {
  if (current >= previous) return current - previous;
  const uint32_t wrapped = static_cast<uint32_t>(current - previous);
  return wrapped < (uint32_t{1} << 31) ? wrapped : 0;
}

}  // namespace

TrafficSampler::TrafficSampler(Locale& locale, const SamplerState& start)
    : locale_(locale), state_(start) {}

SampleResult TrafficSampler::Sample(uint64_t currentReceived, uint64_t currentSent) {
  // Read on every tick, so that a change of the user's settings shows at the next one.
  const std::string thousands = locale_.ThousandsSeparator();
  const std::string decimal = locale_.DecimalSeparator();
  const auto format = [&](double value, const char* pattern) {
    return FormatNumber(value, pattern, thousands, decimal);
  };
  const auto currentAmount = [&](uint64_t amount) {
    const double kilobytes = static_cast<double>(amount) / 1024;
    return kilobytes >= 1 ? format(kilobytes, kKilobytesPattern)
                          : format(static_cast<double>(amount), kBytesPattern);
  };

  SampleResult result;
  result.texts.Recv =
      "Received: " + format(static_cast<double>(currentReceived) / 1024, kTotalPattern);
  result.texts.Sent = "Sent: " + format(static_cast<double>(currentSent) / 1024, kTotalPattern);

  result.receivedAmount = CounterAmount(state_.PreviousReceived, currentReceived);
  result.sentAmount = CounterAmount(state_.PreviousSent, currentSent);
  const double received = static_cast<double>(result.receivedAmount);
  const double sent = static_cast<double>(result.sentAmount);

  if (received > state_.TopDownload) {
    state_.TopDownload = received;
    result.topRaised = true;
  }
  if (sent > state_.TopUpload) {
    state_.TopUpload = sent;
    result.topRaised = true;
  }
  state_.AverageDownload = (received + state_.AverageDownload) / 2;
  state_.AverageUpload = (sent + state_.AverageUpload) / 2;

  result.texts.DownloadSpeedTop =
      "Top download: " + format(state_.TopDownload / 1024, kRatePattern);
  result.texts.UploadSpeedTop = "Top upload: " + format(state_.TopUpload / 1024, kRatePattern);
  result.texts.DownloadSpeedAverage =
      "Avg. download: " + format(state_.AverageDownload / 1024, kRatePattern);
  result.texts.UploadSpeedAverage =
      "Avg upload: " + format(state_.AverageUpload / 1024, kRatePattern);
  result.texts.DSpeed = "Down: " + currentAmount(result.receivedAmount);
  result.texts.USpeed = "Up: " + currentAmount(result.sentAmount);

  state_.PreviousReceived = currentReceived;
  state_.PreviousSent = currentSent;
  return result;
}

void TrafficSampler::ResetTops() {
  state_.TopDownload = 0;
  state_.TopUpload = 0;
}

}  // namespace lintrel
