// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/locale.h"

namespace lintrel {

// The eight label texts of one processed tick, named after the labels that show them.
struct SamplerTexts {
  std::string recv, sent, dSpeed, uSpeed;
  std::string downloadSpeedTop, uploadSpeedTop, downloadSpeedAverage, uploadSpeedAverage;
};

// One interface's octet counters at one reading.
struct InterfaceOctets {
  int32_t index = 0;  // the platform's interface index: what ties two readings' rows together
  uint64_t received = 0, sent = 0;
  bool octetsAre64Bit = false;  // 64-bit counters; otherwise 32-bit ones, which wrap every 4 GiB
};

// What the sampler carries from one tick to the next, in bytes and bytes a second.
struct SamplerState {
  std::vector<InterfaceOctets> previous;          // the counters of the last processed tick
  double TopDownload = 0, TopUpload = 0;          // highest amounts since the tops were reset
  double AverageDownload = 0, AverageUpload = 0;  // running averages of the amounts
};

struct SampleResult {
  // At least one interface was in both readings, and time passed between them. When none was
  // (the first tick, a new entry, a failed reading) the amounts are 0 and neither the tops nor
  // the averages move.
  bool compared = false;
  bool topRaised = false;           // either top went up: the caller restarts the tops' reset timer
  uint64_t received = 0, sent = 0;  // the totals shown
  // The bytes that moved between the two readings, per second of the time between them, to the
  // nearest byte: a tick that came late or early shows the same rate as one on time.
  uint64_t receivedAmount = 0, sentAmount = 0;
  // The bytes themselves that moved between the two readings.
  uint64_t receivedMoved = 0, sentMoved = 0;
  SamplerTexts texts;
};

// The arithmetic and the texts of the traffic sampler, shared by the monitor window and the
// terminal view. It knows no clock and no interface table: the caller gates the ticks and hands
// over the counters of the interfaces the chosen entry stands for.
class TrafficSampler {
 public:
  // The eight texts, in the order of SamplerTexts' members.
  enum Figure { kRecv, kSent, kDSpeed, kUSpeed, kDownloadSpeedTop, kUploadSpeedTop,
                kDownloadSpeedAverage, kUploadSpeedAverage, kFigures };
  // Whether this text shows whole in the label of that figure.
  using FigureFits = std::function<bool(Figure figure, const std::string& text)>;

  // A sampler of a new window starts from zero; a test may start it where a running one stands.
  explicit TrafficSampler(Locale& locale, SamplerState start = {});

  // One processed tick, elapsedMs after the previous one's reading (on a clock that only runs
  // forward). The totals are the sums of the given counters; the amounts the sums of the changes
  // of the interfaces that the previous tick had too, each against its own previous counters,
  // per second of elapsedMs. With no time between the readings (0 or less) nothing is compared.
  SampleResult Sample(std::vector<InterfaceOctets> current, int64_t elapsedMs);
  // The next tick has nothing to compare with: the caller chose other interfaces.
  void Forget();
  // The tops go back to 0; no text changes until the next sample.
  void ResetTops();
  // From the next sample on, a figure whose text in KB would not fit (its trailing blanks left
  // out) shows the same pattern in MB, and where that would not fit either, in GB. Without this
  // (the terminal view, which has the room) every figure is in KB.
  void FitTextsTo(FigureFits fits);

  const SamplerState& State() const { return state_; }

 private:
  // A figure's text as last formatted, with what it was formatted from.
  struct FormattedFigure {
    double value = 0;
    const char* pattern = nullptr;  // none: not formatted yet
    std::string text;
  };

  // The label's text for this number: the caption, then the number in the pattern, or in the
  // pattern's larger units where it would not fit. Formatted only when the number, the pattern
  // or the separators changed since the figure's last text; on an idle line most figures stay as
  // they were, tick after tick.
  const std::string& Text(Figure figure, const char* caption, double value, const char* pattern);
  bool Fits(Figure figure, const std::string& text) const;

  Locale& locale_;
  SamplerState state_;
  std::array<FormattedFigure, kFigures> formatted_;
  std::string thousands_, decimal_;  // the separators the formatted texts were written with
  FigureFits fits_;
};

}  // namespace lintrel
