#pragma once
#include <cstdint>
#include <string>

#include "platform/locale.h"

namespace lintrel {

// The eight label texts of one processed tick, named after the labels that show them.
struct SamplerTexts {
  std::string Recv, Sent, DSpeed, USpeed;
  std::string DownloadSpeedTop, UploadSpeedTop, DownloadSpeedAverage, UploadSpeedAverage;
};

// What the sampler carries from one tick to the next, in bytes.
struct SamplerState {
  uint64_t PreviousReceived = 0, PreviousSent = 0;  // the counters of the last processed tick
  double TopDownload = 0, TopUpload = 0;            // highest amounts since the tops were reset
  double AverageDownload = 0, AverageUpload = 0;    // running averages of the amounts
};

struct SampleResult {
  bool topRaised = false;  // either top went up: the caller restarts the tops' reset timer
  uint64_t receivedAmount = 0, sentAmount = 0;
  SamplerTexts texts;
};

// The arithmetic and the texts of the traffic sampler, shared by the monitor window and the
// terminal view. It knows no clock and no interface table: the caller gates the ticks and reads
// the counters.
class TrafficSampler {
 public:
  // A sampler of a new window starts from zero; a test may start it where a running one stands.
  explicit TrafficSampler(Locale& locale, const SamplerState& start = {});

  // One processed tick with the current counters, read as unsigned values; for all interfaces
  // the exact sum of the rows.
  SampleResult Sample(uint64_t currentReceived, uint64_t currentSent);
  // The tops go back to 0; no text changes until the next sample.
  void ResetTops();

  const SamplerState& State() const { return state_; }

 private:
  Locale& locale_;
  SamplerState state_;
};

}  // namespace lintrel
