// SPDX-License-Identifier: MIT
// What either window backend's form timers do for the core: they tick only while on, a new
// interval starts a running timer again and is never early, and one a handler turns off and on
// again ticks on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/window_backend.h"

namespace lintrel::test {
namespace {

FormLayout FormWithATimer() {
  FormLayout layout;
  layout.name = "frmTimers";
  layout.clientWidth = 1500;
  layout.clientHeight = 750;
  layout.timers = {{"tmrFast", 20}};
  return layout;
}

struct HeardTimers : FormEvents {
  void OnTimer(const std::string& timer) override { timers.push_back(timer); }
  std::vector<std::string> timers;
};

class FormTimersContract : public ::testing::Test {
 protected:
  std::unique_ptr<WindowBackend> backend = MakeWindowBackend();
  HeardTimers events;
  std::unique_ptr<Form> form = backend->TheUi().CreateForm(FormWithATimer(), events);
};

TEST_F(FormTimersContract, ATimerTicksOnlyWhileItIsOn) {
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  backend->Wait(60);
  EXPECT_TRUE(events.timers.empty()) << "a timer ticked before it was turned on";
  form->SetTimerEnabled("tmrFast", true);
  EXPECT_TRUE(form->TimerEnabled("tmrFast"));
  EXPECT_TRUE(backend->Eventually([&] { return events.timers.size() >= 2; }));
  EXPECT_EQ(events.timers.front(), "tmrFast");
  form->SetTimerEnabled("tmrFast", false);
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  const size_t ticks = events.timers.size();
  backend->Wait(60);
  EXPECT_EQ(events.timers.size(), ticks);
}

TEST_F(FormTimersContract, ANewIntervalStartsARunningTimerAgainAndLeavesAStoppedOneOff) {
  form->SetTimerEnabled("tmrFast", true);
  ASSERT_TRUE(backend->Eventually([&] { return !events.timers.empty(); }));
  const auto since = std::chrono::steady_clock::now();
  form->SetTimerInterval("tmrFast", 250);
  const size_t ticks = events.timers.size();
  EXPECT_TRUE(backend->Eventually([&] { return events.timers.size() > ticks; }));
  // Never early: a timer set for the turn of a second must not wake before it.
  EXPECT_GE(std::chrono::steady_clock::now() - since, std::chrono::milliseconds(250));

  form->SetTimerEnabled("tmrFast", false);
  form->SetTimerInterval("tmrFast", 20);
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  const size_t stopped = events.timers.size();
  backend->Wait(60);
  EXPECT_EQ(events.timers.size(), stopped) << "a timer that is off stays off";
}

// A handler that turns its timer off and on again, as each tick does, keeps it ticking.
TEST_F(FormTimersContract, ATimerTurnedOffAndOnAgainTicksOn) {
  form->SetTimerInterval("tmrFast", 10);
  form->SetTimerEnabled("tmrFast", true);
  form->SetTimerEnabled("tmrFast", false);
  form->SetTimerEnabled("tmrFast", true);
  EXPECT_TRUE(backend->Eventually([&] { return events.timers.size() >= 2; }));
  form->SetTimerEnabled("tmrFast", false);
}

}  // namespace
}  // namespace lintrel::test
