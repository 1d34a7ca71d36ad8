// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "monitor/update_gate.h"

namespace lintrel {
namespace {

TEST(IsNewSecond, OnceTheClockShowsAnotherSecondEvenOneSetBack) {
  const struct {
    int64_t last, now;
    bool sample;
  } cases[] = {
      {100, 100, false},  // woke before the turn
      {100, 101, true},
      {100, 160, true},   // a second that came late
      {100, 99, true},    // set back: the meter goes on rather than wait for second 101
      {100, -3500, true}, // summer time's end
  };
  for (const auto& c : cases) EXPECT_EQ(IsNewSecond(c.last, c.now), c.sample) << c.now;
}

TEST(TopsReset, ClearsTwentySecondsAfterTheLastRiseAndEveryTwentyAfterThat) {
  TopsReset reset(1000);
  EXPECT_FALSE(reset.Due(20999));
  EXPECT_TRUE(reset.Due(21000));
  EXPECT_FALSE(reset.Due(21001));  // once per interval, not at every tick after it
  EXPECT_FALSE(reset.Due(40999));
  EXPECT_TRUE(reset.Due(41000));

  reset.TopRaised(50000);
  EXPECT_FALSE(reset.Due(61000));  // the interval from before the rise no longer counts
  EXPECT_FALSE(reset.Due(69999));
  EXPECT_TRUE(reset.Due(70000));
}

}  // namespace
}  // namespace lintrel
