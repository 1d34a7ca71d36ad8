// SPDX-License-Identifier: MIT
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

// One interface with 64-bit counters.
std::vector<InterfaceOctets> One(uint64_t received, uint64_t sent, int32_t index = 1) {
  return {{index, received, sent, true}};
}

// The state before the tick of the worked example.
SamplerState WorkedExampleStart() {
  SamplerState start;
  start.Previous = One(10000000, 2000000);
  start.TopDownload = 40960;
  start.TopUpload = 1000;
  start.AverageDownload = 20480;
  start.AverageUpload = 300;
  return start;
}

TEST(TrafficSampler, WorkedExampleGivesItsEightTexts) {
  FakeLocale locale;
  TrafficSampler sampler(locale, WorkedExampleStart());
  const SampleResult result = sampler.Sample(One(10051200, 2000700), 1000);

  EXPECT_EQ(
      AllTexts(result.texts),
      (std::vector<std::string>{"Received: 9,816 KB", "Sent: 1,954 KB", "Down: 50.00 KBS ",
                                "Up: 700 BS ", "Top download: 50.00 KB/s", "Top upload: 0.98 KB/s",
                                "Avg. download: 35.00 KB/s", "Avg upload: 0.49 KB/s"}));
  EXPECT_TRUE(result.compared);
  EXPECT_TRUE(result.topRaised);
  EXPECT_EQ(result.received, 10051200u);
  EXPECT_EQ(result.sent, 2000700u);
  EXPECT_EQ(result.receivedAmount, 51200u);
  EXPECT_EQ(result.sentAmount, 700u);
  const SamplerState& after = sampler.State();
  ASSERT_EQ(after.Previous.size(), 1u);
  EXPECT_EQ(after.Previous[0].received, 10051200u);
  EXPECT_EQ(after.Previous[0].sent, 2000700u);
  EXPECT_EQ(after.TopDownload, 51200);
  EXPECT_EQ(after.TopUpload, 1000);
  EXPECT_EQ(after.AverageDownload, 35840);
  EXPECT_EQ(after.AverageUpload, 500);
}

// The amounts, tops and averages are per second of the time between the two readings; the
// totals are the counters as they stand.
TEST(TrafficSampler, AmountsArePerSecondOfTheTimeBetweenTheReadings) {
  constexpr uint64_t kMost = ~uint64_t{0};
  const struct {
    const char* what;
    uint64_t moved;  // bytes between the readings
    int64_t elapsedMs;
    bool compared;
    uint64_t amount;
  } cases[] = {
      {"a second: the bytes themselves", 51200, 1000, true, 51200},
      {"two seconds", 51200, 2000, true, 25600},
      {"1.6 s", 1677722, 1600, true, 1048576},
      {"0.67 s", 702546, 670, true, 1048576},
      {"half a byte a second rounds up", 1, 2000, true, 1},
      {"a few milliseconds", 1, 3, true, 333},
      {"the most a counter can move, in a second", kMost, 1000, true, kMost},
      {"the most a counter can move, over a little more", kMost, 1001, true,
       18428315757951600015u},
      {"more than 64 bits hold, in a few milliseconds", kMost / 2, 3, true, kMost},
      {"no time between the readings", 51200, 0, false, 0},
      {"a clock that went back", 51200, -5, false, 0},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.Previous = One(0, 0);
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(One(c.moved, c.moved), c.elapsedMs);
    EXPECT_EQ(result.compared, c.compared) << c.what;
    EXPECT_EQ(result.receivedAmount, c.amount) << c.what;
    EXPECT_EQ(result.sentAmount, c.amount) << c.what;
    EXPECT_EQ(result.received, c.moved) << c.what;
    EXPECT_EQ(sampler.State().TopDownload, static_cast<double>(c.amount)) << c.what;
    EXPECT_EQ(sampler.State().AverageUpload, static_cast<double>(c.amount) / 2) << c.what;
    EXPECT_EQ(sampler.State().Previous[0].received, c.moved) << c.what;
  }
}

TEST(TrafficSampler, WritesWithTheLocaleOfEachTick) {
  FakeLocale locale;
  locale.thousands = ".";
  locale.decimal = ",";
  TrafficSampler sampler(locale, WorkedExampleStart());
  SampleResult result = sampler.Sample(One(10051200, 2000700), 1000);
  EXPECT_EQ(result.texts.Recv, "Received: 9.816 KB");
  EXPECT_EQ(result.texts.Sent, "Sent: 1.954 KB");
  EXPECT_EQ(result.texts.DSpeed, "Down: 50,00 KBS ");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0,98 KB/s");

  locale.thousands = "\u202F";
  result = sampler.Sample(One(10051200 + 1024, 2000700), 1000);
  EXPECT_EQ(result.texts.Recv, "Received: 9\u202F817 KB");
  EXPECT_EQ(result.texts.Sent, "Sent: 1\u202F954 KB") << "the same number, in the new form";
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
      {1, "Down: 1 BS ", "Up: 1 BS "},
      {1024, "Down: 1.00 KBS ", "Up: 1.00 KBS "},  // the number 1 again, as kilobytes
  };
  // One sampler through all the cases, tick after tick.
  FakeLocale locale;
  SamplerState start;
  start.Previous = One(5000, 5000);
  TrafficSampler sampler(locale, start);
  uint64_t counter = 5000;
  for (const auto& c : cases) {
    counter += c.amount;
    const SampleResult result = sampler.Sample(One(counter, counter), 1000);
    EXPECT_EQ(result.texts.DSpeed, c.down) << c.amount;
    EXPECT_EQ(result.texts.USpeed, c.up) << c.amount;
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
    start.Previous = One(0, 0);
    start.TopDownload = 1000;
    start.TopUpload = 700;
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(One(c.received, c.sent), 1000);
    EXPECT_EQ(result.topRaised, c.raised) << c.received << "/" << c.sent;
    EXPECT_EQ(sampler.State().TopDownload, c.topDownload);
    EXPECT_EQ(sampler.State().TopUpload, c.topUpload);
  }
}

TEST(TrafficSampler, ResetTopsShowsOnlyFromTheNextSample) {
  FakeLocale locale;
  TrafficSampler sampler(locale, WorkedExampleStart());
  const SampleResult before = sampler.Sample(One(10051200, 2000700), 1000);
  sampler.ResetTops();
  EXPECT_EQ(sampler.State().TopDownload, 0);
  EXPECT_EQ(sampler.State().TopUpload, 0);
  // Everything else a tick carries over is untouched.
  EXPECT_EQ(sampler.State().Previous[0].received, 10051200u);
  EXPECT_EQ(sampler.State().AverageDownload, 35840);

  // A quiet tick after the reset raises nothing; the next traffic sets new, smaller tops.
  SampleResult result = sampler.Sample(One(10051200, 2000700), 1000);
  EXPECT_FALSE(result.topRaised);
  EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 0.00 KB/s");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0.00 KB/s");
  EXPECT_NE(result.texts.DownloadSpeedTop, before.texts.DownloadSpeedTop);

  result = sampler.Sample(One(10051200 + 2048, 2000700 + 512), 1000);
  EXPECT_TRUE(result.topRaised);
  EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 2.00 KB/s");
  EXPECT_EQ(result.texts.UploadSpeedTop, "Top upload: 0.50 KB/s");
}

// A tick with no interface in common with the last one shows its totals and moves nothing else,
// however large the counters are.
TEST(TrafficSampler, ATickWithNothingToCompareShowsTheTotalsAndMovesNoTopOrAverage) {
  const struct {
    const char* what;
    std::vector<InterfaceOctets> previous;
    bool forget;
    std::vector<InterfaceOctets> current;
    const char* recv;
  } cases[] = {
      {"first tick", {}, false, One(3000000000, 10240), "Received: 2,929,688 KB"},
      {"after Forget", One(1000, 1000), true, One(3000000000, 10240), "Received: 2,929,688 KB"},
      {"other interfaces", One(1000, 1000, 1), false, One(3000000000, 10240, 2),
       "Received: 2,929,688 KB"},
      {"failed reading", One(1000, 1000), false, {}, "Received: 0 KB"},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.Previous = c.previous;
    start.TopDownload = start.TopUpload = 2048;
    start.AverageDownload = start.AverageUpload = 1024;
    TrafficSampler sampler(locale, start);
    if (c.forget) sampler.Forget();

    const SampleResult result = sampler.Sample(c.current, 1000);

    EXPECT_FALSE(result.compared) << c.what;
    EXPECT_FALSE(result.topRaised) << c.what;
    EXPECT_EQ(result.receivedAmount, 0u) << c.what;
    EXPECT_EQ(result.texts.Recv, c.recv) << c.what;
    EXPECT_EQ(result.texts.DSpeed, "Down: 0 BS ") << c.what;
    EXPECT_EQ(result.texts.USpeed, "Up: 0 BS ") << c.what;
    EXPECT_EQ(result.texts.DownloadSpeedTop, "Top download: 2.00 KB/s") << c.what;
    EXPECT_EQ(result.texts.DownloadSpeedAverage, "Avg. download: 1.00 KB/s") << c.what;
    // The next tick compares with this one's counters.
    EXPECT_EQ(sampler.State().Previous.size(), c.current.size()) << c.what;
  }
}

TEST(TrafficSampler, EachInterfaceIsComparedWithItsOwnPreviousCounters) {
  constexpr uint64_t k2To31 = uint64_t{1} << 31;
  constexpr uint64_t k2To32 = uint64_t{1} << 32;
  constexpr uint64_t k2To40 = uint64_t{1} << 40;
  const auto wide = [](int32_t index, uint64_t value) {
    return InterfaceOctets{index, value, value, true};
  };
  const auto narrow = [](int32_t index, uint64_t value) {
    return InterfaceOctets{index, value, value, false};
  };
  const struct {
    const char* what;
    std::vector<InterfaceOctets> previous, current;
    uint64_t amount;
  } cases[] = {
      {"64-bit past 2^32", {wide(1, k2To32 - 100)}, {wide(1, k2To32 + 400)}, 500},
      {"64-bit past 2^40", {wide(1, k2To40 - 1000)}, {wide(1, k2To40 + 24)}, 1024},
      {"64-bit reset", {wide(1, 6000000000)}, {wide(1, 1000)}, 0},
      {"32-bit wrapped", {narrow(1, 4294967000)}, {narrow(1, 200)}, 496},
      {"32-bit reset", {narrow(1, 5000000)}, {narrow(1, 1000)}, 0},
      {"32-bit just below half the range back: a wrap",
       {narrow(1, k2To31 + 11)},
       {narrow(1, 10)},
       k2To31 - 1},
      {"32-bit half the range back: a reset", {narrow(1, k2To31 + 10)}, {narrow(1, 10)}, 0},
      {"64-bit counters gone for a reading", {wide(1, 6000000000)}, {narrow(1, 1705032704 + 9)}, 0},
      {"one wrapped 32-bit, one 64-bit",
       {narrow(1, 4294967000), wide(2, k2To40)},
       {narrow(1, 200), wide(2, k2To40 + 4)},
       500},
      {"an interface appeared", {wide(1, 1000)}, {wide(1, 1500), wide(2, 9000000000)}, 500},
      {"an interface went away", {wide(1, 1000), wide(2, 9000000000)}, {wide(1, 1500)}, 500},
      {"matched by index, not by place",
       {wide(7, 100), wide(3, 5000)},
       {wide(3, 5010), wide(7, 300)},
       210},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.Previous = c.previous;
    start.AverageDownload = start.AverageUpload = 64;
    TrafficSampler sampler(locale, start);
    const SampleResult result = sampler.Sample(c.current, 1000);

    EXPECT_TRUE(result.compared) << c.what;
    EXPECT_EQ(result.receivedAmount, c.amount) << c.what;
    EXPECT_EQ(result.sentAmount, c.amount) << c.what;
    EXPECT_EQ(sampler.State().AverageDownload, (static_cast<double>(c.amount) + 64) / 2) << c.what;
    uint64_t total = 0;
    for (const InterfaceOctets& octets : c.current) total += octets.received;
    EXPECT_EQ(result.received, total) << c.what;
    for (const std::string& text : AllTexts(result.texts)) {
      EXPECT_EQ(text.find('-'), std::string::npos) << c.what << ": " << text;
    }
  }
}

// Labels that hold this many characters each, trailing blanks included in nothing the sampler
// asks about; which figures were asked about, in order.
struct CharacterLabels {
  size_t capacity;
  std::vector<std::string>* asked;
  bool operator()(TrafficSampler::Figure /*figure*/, const std::string& text) const {
    asked->push_back(text);
    return text.size() <= capacity;
  }
};

TEST(TrafficSampler, AFigureThatWouldNotFitItsLabelComesInTheNextUnitThatDoes) {
  // 2 TiB received and 3 GiB a tick: every figure but the bytes in KB, MB and GB.
  constexpr uint64_t kTotal = uint64_t{2} << 40, kAmount = uint64_t{3} << 30;
  const struct {
    size_t capacity;
    const char* recv;
    const char* down;
    const char* top;
  } cases[] = {
      {40, "Received: 2,147,483,648 KB", "Down: 3145728.00 KBS ",
       "Top download: 3,145,728.00 KB/s"},
      {27, "Received: 2,147,483,648 KB", "Down: 3145728.00 KBS ", "Top download: 3,072.00 MB/s"},
      {24, "Received: 2,097,152 MB", "Down: 3145728.00 KBS ", "Top download: 3.00 GB/s"},
      // "Down: 3145728.00 KBS" is 20 characters without its trailing blank: it fits 20.
      {20, "Received: 2,048 GB", "Down: 3145728.00 KBS ", "Top download: 3.00 GB/s"},
      {19, "Received: 2,048 GB", "Down: 3072.00 MBS ", "Top download: 3.00 GB/s"},
      // Where not even GB fits, GB it is: the largest unit there is.
      {5, "Received: 2,048 GB", "Down: 3.00 GBS ", "Top download: 3.00 GB/s"},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    SamplerState start;
    start.Previous = One(kTotal - kAmount, 0);
    TrafficSampler sampler(locale, start);
    std::vector<std::string> asked;
    sampler.FitTextsTo(CharacterLabels{c.capacity, &asked});
    const SampleResult result = sampler.Sample(One(kTotal, 0), 1000);
    EXPECT_EQ(result.texts.Recv, c.recv) << c.capacity;
    EXPECT_EQ(result.texts.DSpeed, c.down) << c.capacity;
    EXPECT_EQ(result.texts.DownloadSpeedTop, c.top) << c.capacity;
    EXPECT_EQ(result.texts.USpeed, "Up: 0 BS ") << "bytes are never in a larger unit";
    for (const std::string& text : asked) EXPECT_NE(text.back(), ' ') << text;
  }
}

TEST(TrafficSampler, WithoutLabelsToFitEveryFigureStaysInKilobytes) {
  FakeLocale locale;
  SamplerState start;
  start.Previous = One(0, 0);
  TrafficSampler sampler(locale, start);
  constexpr uint64_t kPetabyte = uint64_t{1} << 50;
  const SampleResult result = sampler.Sample(One(kPetabyte, kPetabyte), 1000);
  EXPECT_EQ(result.texts.Recv, "Received: 1,099,511,627,776 KB");
  EXPECT_EQ(result.texts.DSpeed, "Down: 1099511627776.00 KBS ");
  EXPECT_EQ(result.texts.DownloadSpeedAverage, "Avg. download: 549,755,813,888.00 KB/s");
}

// The unit is chosen when a figure is formatted: an unchanged figure keeps its text and asks
// nothing; labels set anew are asked again at the next sample.
TEST(TrafficSampler, AnUnchangedFigureKeepsItsUnitUntilTheLabelsAreSetAnew) {
  FakeLocale locale;
  SamplerState start;
  start.Previous = One(uint64_t{5} << 30, 0);
  TrafficSampler sampler(locale, start);
  std::vector<std::string> asked;
  sampler.FitTextsTo(CharacterLabels{21, &asked});
  EXPECT_EQ(sampler.Sample(One(uint64_t{5} << 30, 0), 1000).texts.Recv, "Received: 5,120 MB");
  asked.clear();
  EXPECT_EQ(sampler.Sample(One(uint64_t{5} << 30, 0), 1000).texts.Recv, "Received: 5,120 MB");
  EXPECT_EQ(asked, std::vector<std::string>{}) << "nothing changed, nothing is measured";
  sampler.FitTextsTo(CharacterLabels{40, &asked});
  EXPECT_EQ(sampler.Sample(One(uint64_t{5} << 30, 0), 1000).texts.Recv, "Received: 5,242,880 KB");
}

}  // namespace
}  // namespace lintrel
