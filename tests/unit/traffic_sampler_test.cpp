#include "monitor/traffic_sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake/fake_locale.h"

namespace lintrel {
namespace {

std::vector<std::string> AllTexts(const SamplerTexts& t) {
  return {t.Recv,
          t.Sent,
          t.DSpeed,
          t.USpeed,
          t.DownloadSpeedTop,
          t.UploadSpeedTop,
          t.DownloadSpeedAverage,
          t.UploadSpeedAverage};
}

// The state before the tick of the worked example.
SamplerState WorkedExampleStart() {
  SamplerState start;
  start.PreviousReceived = 10000000;
  start.PreviousSent = 2000000;
  start.TopDownload = 40960;
  start.TopUpload = 1000;
  start.AverageDownload = 20480;
  start.AverageUpload = 300;
  return start;
}

TEST(TrafficSampler, WorkedExampleGivesItsEightTexts) {
  FakeLocale locale;
  TrafficSampler sampler(locale, WorkedExampleStart());
  const SampleResult result = sampler.Sample(10051200, 2000700);

  EXPECT_EQ(
      AllTexts(result.texts),
      (std::vector<std::string>{"Received: 9,816 KB", "Sent: 1,954 KB", "Down: 50.00 KBS ",
                                "Up: 700 BS ", "Top download: 50.00 KB/s", "Top upload: 0.98 KB/s",
                                "Avg. download: 35.00 KB/s", "Avg upload: 0.49 KB/s"}));
  EXPECT_TRUE(result.topRaised);
  EXPECT_EQ(result.receivedAmount, 51200u);
  EXPECT_EQ(result.sentAmount, 700u);
  const SamplerState& after = sampler.State();
  EXPECT_EQ(after.PreviousReceived, 10051200u);
  EXPECT_EQ(after.PreviousSent, 2000700u);
  EXPECT_EQ(after.TopDownload, 51200);
  EXPECT_EQ(after.TopUpload, 1000);
  EXPECT_EQ(after.AverageDownload, 35840);
  EXPECT_EQ(after.AverageUpload, 500);
}

TEST(TrafficSampler, WritesWithTheLocaleOfEachTick) {
  FakeLocale locale;
  locale.thousands = ".";
  locale.decimal = ",";
  TrafficSampler sampler(locale, WorkedExampleStart());
  SampleResult result = sampler.Sample(10051200, 2000700);
  EXPECT_EQ(result.texts.Recv, "Received: 9.816 KB");
  EXPECT_EQ(result.texts.DSpeed, "Down: 50,00 KBS ");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0,98 KB/s");

  locale.thousands = "\u202F";
  result = sampler.Sample(10051200 + 1024, 2000700);
  EXPECT_EQ(result.texts.Recv, "Received: 9\u202F817 KB");
  EXPECT_EQ(result.texts.DSpeed, "Down: 1,00 KBS ");
}

TEST(TrafficSampler, ShowsSmallAmountsInBytesAndTheRestInKilobytes) {
  const struct {
    uint64_t amount;
    const char* down;
    const char* up;
  } cases[] = {
      {1024, "Down: 1.00 KBS ", "Up: 1.00 KBS "},
      {1023, "Down: 1023 BS ", "Up: 1023 BS "},
      {0, "Down: 0 BS ", "Up: 0 BS "},
      {1536, "Down: 1.50 KBS ", "Up: 1.50 KBS "},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.PreviousReceived = start.PreviousSent = 5000;
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(5000 + c.amount, 5000 + c.amount);
    EXPECT_EQ(result.texts.DSpeed, c.down);
    EXPECT_EQ(result.texts.USpeed, c.up);
  }
}

TEST(TrafficSampler, RaisesATopOnlyWhenAnAmountExceedsIt) {
  const struct {
    uint64_t received, sent;
    bool raised;
    double topDownload, topUpload;
  } cases[] = {
      {1000, 700, false, 1000, 700},  // equal to both tops
      {999, 0, false, 1000, 700},
      {1001, 0, true, 1001, 700},
      {0, 701, true, 1000, 701},  // either top restarts the one reset timer
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.TopDownload = 1000;
    start.TopUpload = 700;
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(c.received, c.sent);
    EXPECT_EQ(result.topRaised, c.raised) << c.received << "/" << c.sent;
    EXPECT_EQ(sampler.State().TopDownload, c.topDownload);
    EXPECT_EQ(sampler.State().TopUpload, c.topUpload);
  }
}

TEST(TrafficSampler, ResetTopsShowsOnlyFromTheNextSample) {
  FakeLocale locale;
  TrafficSampler sampler(locale, WorkedExampleStart());
  const SampleResult before = sampler.Sample(10051200, 2000700);
  sampler.ResetTops();
  EXPECT_EQ(sampler.State().TopDownload, 0);
  EXPECT_EQ(sampler.State().TopUpload, 0);
  // Everything else a tick carries over is untouched.
  EXPECT_EQ(sampler.State().PreviousReceived, 10051200u);
  EXPECT_EQ(sampler.State().AverageDownload, 35840);

  // A quiet tick after the reset raises nothing; the next traffic sets new, smaller tops.
  SampleResult result = sampler.Sample(10051200, 2000700);
  EXPECT_FALSE(result.topRaised);
  EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 0.00 KB/s");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0.00 KB/s");
  EXPECT_NE(result.texts.DownloadSpeedTop, before.texts.DownloadSpeedTop);

  result = sampler.Sample(10051200 + 2048, 2000700 + 512);
  EXPECT_TRUE(result.topRaised);
  EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 2.00 KB/s");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0.50 KB/s");
}

TEST(TrafficSampler, FirstSampleTakesTheWholeTotal) {
  FakeLocale locale;
  TrafficSampler sampler(locale);
  // A 3 GB counter is past the signed 32-bit range and still shows as 3 GB.
  const SampleResult result = sampler.Sample(3000000000, 10240);

  EXPECT_EQ(AllTexts(result.texts),
            (std::vector<std::string>{
                "Received: 2,929,688 KB", "Sent: 10 KB", "Down: 2929687.50 KBS ", "Up: 10.00 KBS ",
                "Top download: 2,929,687.50 KB/s", "Top upload: 10.00 KB/s",
                "Avg. download: 1,464,843.75 KB/s", "Avg upload: 5.00 KB/s"}));
  EXPECT_TRUE(result.topRaised);
  EXPECT_EQ(result.receivedAmount, 3000000000u);
  EXPECT_EQ(sampler.State().TopDownload, 3000000000.0);
  EXPECT_EQ(sampler.State().AverageDownload, 1500000000.0);
}

TEST(TrafficSampler, CountsWrappedCountersAndNeverANegativeAmount) {
  constexpr uint64_t k2To31 = uint64_t{1} << 31;
  constexpr uint64_t k2To32 = uint64_t{1} << 32;
  const struct {
    const char* what;
    uint64_t previous, current, amount;
  } cases[] = {
      {"counter wrapped past 4,294,967,295", 4294967000, 200, 496},
      {"counter dropped", 5000000, 1000, 0},
      {"counter back to 0", 123456, 0, 0},
      {"just below half the range back: a wrap", k2To31 + 11, 10, k2To31 - 1},
      {"half the range back: a drop", k2To31 + 10, 10, 0},
      {"sum of two, one counter wrapped", 4294967000 + 7000, 200 + 7000, 496},
      {"sum past 2^32, one counter wrapped", 6000000000, 6000000000 - k2To32 + 500, 500},
      {"sum of two, one interface gone", 9000000 + 4000000, 9000000, 0},
      {"64-bit sum grows past 2^32", k2To32 - 100, k2To32 + 400, 500},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.PreviousReceived = start.PreviousSent = c.previous;
    start.TopDownload = start.TopUpload = 100;
    start.AverageDownload = start.AverageUpload = 64;
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(c.current, c.current);

    EXPECT_EQ(result.receivedAmount, c.amount) << c.what;
    EXPECT_EQ(result.sentAmount, c.amount) << c.what;
    EXPECT_EQ(sampler.State().AverageDownload, (static_cast<double>(c.amount) + 64) / 2) << c.what;
    EXPECT_EQ(sampler.State().PreviousReceived, c.current) << c.what;
    for (const std::string& text : AllTexts(result.texts)) {
      EXPECT_EQ(text.find('-'), std::string::npos) << c.what << ": " << text;
    }
  }
}

TEST(TrafficSampler, DroppedCounterShowsZeroAndKeepsTheTops) {
  FakeLocale locale;
  SamplerState start;
  start.PreviousReceived = 5000000;
  start.PreviousSent = 5000000;
  start.TopDownload = 40960;
  TrafficSampler sampler(locale, start);
  const SampleResult result = sampler.Sample(1000, 5000000);
  EXPECT_EQ(result.texts.Recv, "Received: 1 KB");
  EXPECT_EQ(result.texts.DSpeed, "Down: 0 BS ");
  EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 40.00 KB/s");
  EXPECT_FALSE(result.topRaised);
}

}  // namespace
}  // namespace lintrel
