// SPDX-License-Identifier: MIT
#include "monitor/traffic_sampler.h"

#include <algorithm>
#include <utility>

#include "text/number_format.h"

namespace lintrel {
namespace {

constexpr const char* kTotalPattern = "###,###,###,###,##0 KB";
constexpr const char* kRatePattern = "###,###,###,###,#0.#0 KB/s";
constexpr const char* kKilobytesPattern = "0.#0 KBS ";
constexpr const char* kBytesPattern = "0 BS ";

// A KB pattern and the same in MB and in GB, for a figure whose text would not fit its label.
struct LargerUnits {
  const char* kilobytes;
  std::array<const char*, 2> larger;
};
constexpr std::array<LargerUnits, 3> kLargerUnits = {{
    {kTotalPattern, {"###,###,###,###,##0 MB", "###,###,###,###,##0 GB"}},
    {kRatePattern, {"###,###,###,###,#0.#0 MB/s", "###,###,###,###,#0.#0 GB/s"}},
    {kKilobytesPattern, {"0.#0 MBS ", "0.#0 GBS "}},
}};

// The bytes one counter moved between two readings. A 64-bit counter that reads lower was reset
// (the interface went away and came back): nothing can be said, so 0. A 32-bit counter that
// reads lower either wrapped (the difference modulo 2^32 is below 2^31) or was reset (0).
// Counters of two widths, when the platform gave its 64-bit ones for only one of the readings,
// measure different things: 0.
uint64_t CounterChange(const InterfaceOctets& before, const InterfaceOctets& now,
                       uint64_t InterfaceOctets::*counter) {
  const uint64_t previous = before.*counter;
  const uint64_t current = now.*counter;
  if (before.octetsAre64Bit != now.octetsAre64Bit) return 0;
  if (now.octetsAre64Bit) return current >= previous ? current - previous : 0;
  const uint32_t change = static_cast<uint32_t>(current) - static_cast<uint32_t>(previous);
  return change < (uint32_t{1} << 31) ? change : 0;
}

// An amount of bytes over elapsedMs as bytes a second, to the nearest byte; exactly the amount
// for a second. In two parts, so that the product with 1000 does not overflow; a rate beyond
// what 64 bits hold (a counter that jumped within a few milliseconds) is the most they do.
uint64_t PerSecond(uint64_t amount, int64_t elapsedMs) {
  constexpr uint64_t kMost = ~uint64_t{0};
  const auto elapsed = static_cast<uint64_t>(elapsedMs);
  const uint64_t whole = amount / elapsed;
  const uint64_t part = (amount % elapsed * 1000 + elapsed / 2) / elapsed;
  return whole > (kMost - part) / 1000 ? kMost : whole * 1000 + part;
}

bool ByIndex(const InterfaceOctets& a, const InterfaceOctets& b) { return a.index < b.index; }

}  // namespace

TrafficSampler::TrafficSampler(Locale& locale, SamplerState start)
    : locale_(locale), state_(std::move(start)) {
  std::sort(state_.previous.begin(), state_.previous.end(), ByIndex);
}

SampleResult TrafficSampler::Sample(std::vector<InterfaceOctets> current, int64_t elapsedMs) {
  SampleResult result;
  std::sort(current.begin(), current.end(), ByIndex);
  for (const InterfaceOctets& octets : current) {
    result.received += octets.received;
    result.sent += octets.sent;
  }
  // Readings with no time between them give no rate.
  if (elapsedMs > 0) {
    // Both lists are in index order: one walk pairs each interface with its previous counters.
    auto previous = state_.previous.begin();
    for (const InterfaceOctets& now : current) {
      while (previous != state_.previous.end() && previous->index < now.index) ++previous;
      if (previous == state_.previous.end() || previous->index != now.index) continue;
      result.compared = true;
      result.receivedMoved += CounterChange(*previous, now, &InterfaceOctets::received);
      result.sentMoved += CounterChange(*previous, now, &InterfaceOctets::sent);
    }
    result.receivedAmount = PerSecond(result.receivedMoved, elapsedMs);
    result.sentAmount = PerSecond(result.sentMoved, elapsedMs);
  }
  state_.previous = std::move(current);

  const double received = static_cast<double>(result.receivedAmount);
  const double sent = static_cast<double>(result.sentAmount);
  if (result.compared) {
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
  }

  // Read on every tick, so that a change of the user's settings shows at the next one.
  std::string thousands = locale_.ThousandsSeparator();
  std::string decimal = locale_.DecimalSeparator();
  if (thousands != thousands_ || decimal != decimal_) {
    thousands_ = std::move(thousands);
    decimal_ = std::move(decimal);
    for (FormattedFigure& figure : formatted_) figure.pattern = nullptr;
  }
  const auto currentAmount = [&](Figure figure, const char* caption, uint64_t amount) {
    const double kilobytes = static_cast<double>(amount) / 1024;
    return kilobytes >= 1 ? Text(figure, caption, kilobytes, kKilobytesPattern)
                          : Text(figure, caption, static_cast<double>(amount), kBytesPattern);
  };
  SamplerTexts& texts = result.texts;
  texts.recv = Text(kRecv, "Received: ", static_cast<double>(result.received) / 1024,
                    kTotalPattern);
  texts.sent = Text(kSent, "Sent: ", static_cast<double>(result.sent) / 1024, kTotalPattern);
  texts.downloadSpeedTop =
      Text(kDownloadSpeedTop, "Top download: ", state_.TopDownload / 1024, kRatePattern);
  texts.uploadSpeedTop =
      Text(kUploadSpeedTop, "Top upload: ", state_.TopUpload / 1024, kRatePattern);
  texts.downloadSpeedAverage =
      Text(kDownloadSpeedAverage, "Avg. download: ", state_.AverageDownload / 1024, kRatePattern);
  texts.uploadSpeedAverage =
      Text(kUploadSpeedAverage, "Avg upload: ", state_.AverageUpload / 1024, kRatePattern);
  texts.dSpeed = currentAmount(kDSpeed, "Down: ", result.receivedAmount);
  texts.uSpeed = currentAmount(kUSpeed, "Up: ", result.sentAmount);
  return result;
}

const std::string& TrafficSampler::Text(Figure figure, const char* caption, double value,
                                        const char* pattern) {
  FormattedFigure& formatted = formatted_[figure];
  if (formatted.pattern != pattern || formatted.value != value) {
    formatted.value = value;
    formatted.pattern = pattern;
    formatted.text = caption + FormatNumber(value, pattern, thousands_, decimal_);
    const auto units = std::find_if(kLargerUnits.begin(), kLargerUnits.end(),
                                    [&](const LargerUnits& u) { return u.kilobytes == pattern; });
    if (fits_ && units != kLargerUnits.end()) {
      double scaled = value;
      for (const char* larger : units->larger) {
        if (Fits(figure, formatted.text)) break;
        scaled /= 1024;
        formatted.text = caption + FormatNumber(scaled, larger, thousands_, decimal_);
      }
    }
  }
  return formatted.text;
}

// Trailing blanks show nothing: a text that fits but for them fits.
bool TrafficSampler::Fits(Figure figure, const std::string& text) const {
  const size_t end = text.find_last_not_of(' ');
  return fits_(figure, text.substr(0, end == std::string::npos ? 0 : end + 1));
}

void TrafficSampler::FitTextsTo(FigureFits fits) {
  fits_ = std::move(fits);
  for (FormattedFigure& figure : formatted_) figure.pattern = nullptr;
}

void TrafficSampler::Forget() { state_.previous.clear(); }

void TrafficSampler::ResetTops() {
  state_.TopDownload = 0;
  state_.TopUpload = 0;
}

}  // namespace lintrel
