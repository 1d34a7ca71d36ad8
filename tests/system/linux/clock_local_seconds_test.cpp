#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/system.h"

namespace lintrel {
namespace {

// 1 January 1970 is day 25,569 after 30 December 1899.
constexpr int64_t kUnixEpochSeconds = 25569LL * 86400;

class LocalSecondsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone = old != nullptr;
    if (old) oldZone = old;
  }
  void TearDown() override {
    if (hadZone) {
      setenv("TZ", oldZone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  std::string oldZone;
  bool hadZone = false;
};

TEST_F(LocalSecondsTest, CountsTheLocalWallClockFromTheZeroDate) {
  const struct {
    const char* zone;
    int64_t offsetSeconds;  // local time minus UTC
  } cases[] = {
      {"UTC0", 0},
      {"<-05>5", -5 * 3600},
      {"<+0530>-5:30", 5 * 3600 + 1800},
      {"<+14>-14", 14 * 3600},
  };
  const auto clock = MakeSystemClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();

    const int64_t before = std::time(nullptr);
    const int64_t seconds = clock->LocalSeconds();
    const int64_t after = std::time(nullptr);

    EXPECT_GE(seconds, before + kUnixEpochSeconds + c.offsetSeconds);
    EXPECT_LE(seconds, after + kUnixEpochSeconds + c.offsetSeconds);
  }
}

}  // namespace
}  // namespace lintrel
