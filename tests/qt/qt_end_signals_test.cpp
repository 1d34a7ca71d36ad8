// SPDX-License-Identifier: MIT
// The end signals without their pipe: the program runs on, and says that the end of the session
// would lose its settings.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "platform/qt/end_signals.h"

namespace lintrel::qt::test {
namespace {

TEST(QtEndSignals, APipeThatCannotBeMadeIsSaidOnStandardError) {
  testing::internal::CaptureStderr();
  // No file may be opened beyond those open now: the lowest free descriptor is the limit.
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit none = old;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  bool ended = false;
  { EndSignals listener([&] { ended = true; }); }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);

  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lintrel: no pipe for the end signals (Too many open files): SIGTERM, SIGHUP and "
            "SIGINT will end the program without saving its settings\n");
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace lintrel::qt::test
