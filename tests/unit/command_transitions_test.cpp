// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "unit/command_fixture.h"

namespace lintrel {
namespace {

// The events a user or the window causes, one word each:
//   over     the pointer comes onto the button (a move over it)
//   off      the pointer goes elsewhere (a move off it, as a held button still reports)
//   poll     the hover timer ticks
//   down, up the left button; rdown, rup the right one
//   focus, blur    the focus comes to the button or leaves it
//   key      Alt and the caption's access key, g (the window gives the focus first)
//   return, space  the key goes down on the button (the host passes it on only with the focus)
//   escape   Escape reaches the button itself
//   enable, disable   Enabled set; resize   the button's size changes
class Bench : public testing_command::CommandBench {
 public:
  void Run(const std::string& events) {
    std::istringstream words(events);
    std::string event;
    while (words >> event) {
      if (event == "over") {
        host.pointerOver = true;
        command.OnMouseMove(0, 0, 300, 150);
      } else if (event == "off") {
        host.pointerOver = false;
        command.OnMouseMove(command.MouseIsDown() ? kLeftButton : 0, 0, 2400, 150);
      } else if (event == "poll") {
        ASSERT_TRUE(host.FireTimer());
      } else if (event == "down" || event == "rdown") {
        command.OnMouseDown(event == "down" ? kLeftButton : kRightButton, 0, 300, 150);
      } else if (event == "up" || event == "rup") {
        command.OnMouseUp(event == "up" ? kLeftButton : kRightButton, 0, 300, 150);
      } else if (event == "focus") {
        host.GiveFocus();
      } else if (event == "blur") {
        host.TakeFocus();
      } else if (event == "key") {
        host.PressAccessKey("g");
      } else if (event == "return" || event == "space") {
        host.PressKey(event == "return" ? kKeyReturn : kKeySpace);
      } else if (event == "escape") {
        command.OnKeyDown(27);
      } else if (event == "enable" || event == "disable") {
        command.SetEnabled(event == "enable");
      } else if (event == "resize") {
        command.OnResize();
      } else {
        FAIL() << "no such event: " << event;
      }
    }
  }
};

TEST(CommandTransitions, EachSequenceDrawsItsImagesRaisesItsClicksAndEndsInItsState) {
  const struct {
    const char* what;
    std::map<std::string, PropertyValue> stored;
    const char* events;
    std::vector<std::string> images;
    int clicks;
    int state;
  } cases[] = {
      {"a mouse click on an idle button", {}, "over down focus up off poll",
       {"HighLight", "Pressed", "Pressed", "HighLightSelect", "Selected"}, 1, Command::Selected},
      {"press, move off, release: the poll made it Selected before the release", {},
       "over down focus off poll up", {"HighLight", "Pressed", "Pressed", "Selected"}, 0,
       Command::Selected},
      {"back over the button while held: no HighLightSelect and no click", {},
       "over down focus off poll over up", {"HighLight", "Pressed", "Pressed", "Selected"}, 0,
       Command::Selected},
      {"the right button's release over a hovered button without focus", {}, "over rdown rup",
       {"HighLight"}, 1, Command::HighLight},
      {"the right button's release on a focused button the pointer has left", {},
       "focus over off poll rup", {"Selected", "HighLightSelect", "Selected"}, 0,
       Command::Selected},
      {"a left click the window gives no focus: Normal drawn, state kept", {}, "over down up",
       {"HighLight", "Pressed", "Normal"}, 1, Command::HighLight},
      {"the access key", {{"Caption", std::string("&Go")}}, "key poll",
       {"Selected", "Pressed", "HighLightSelect", "Selected"}, 1, Command::Selected},
      {"the access key of a focused button", {{"Caption", std::string("&Go")}}, "focus key",
       {"Selected", "Pressed", "HighLightSelect"}, 1, Command::HighLightSelect},
      {"Return and Space click the focused button, as its access key does", {},
       "focus return poll space escape",
       {"Selected", "Pressed", "HighLightSelect", "Selected", "Pressed", "HighLightSelect"}, 2,
       Command::HighLightSelect},
      {"Return and Space without the focus", {}, "return space", {}, 0, Command::Normal},
      {"Return and Space on a disabled button", {}, "focus disable return space",
       {"Selected", "Disable"}, 0, Command::Disable},
      {"disabling a focused hovered button; it ignores everything until enabled",
       {{"Caption", std::string("&Go")}},
       "over focus disable over down up rdown rup blur focus key poll enable",
       {"HighLight", "Pressed", "Disable", "Normal"}, 0, Command::Normal},
      {"the poll: hover, pointer still there, then away", {}, "over poll off poll",
       {"HighLight", "Normal"}, 0, Command::Normal},
      {"a focused button hovered and left", {}, "focus over off poll",
       {"Selected", "HighLightSelect", "Selected"}, 0, Command::Selected},
      {"focus arriving on a hovered button draws Pressed", {}, "over focus",
       {"HighLight", "Pressed"}, 0, Command::HighLightSelect},
      {"focus leaving", {}, "focus blur", {"Selected", "Normal"}, 0, Command::Normal},
      {"moves over a hovered button draw nothing more", {}, "over over over", {"HighLight"}, 0,
       Command::HighLight},
      {"a resize redraws a focused button Normal and keeps its state", {}, "focus resize",
       {"Selected", "Normal"}, 0, Command::Selected},
      {"a disabled button readied: the first poll draws Disable", {{"Enabled", false}}, "poll",
       {"Disable"}, 0, Command::Disable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench bench;
    bench.LoadAndInitialize(c.stored);
    bench.Run(c.events);
    EXPECT_EQ(bench.surface().ImagesDrawn(), c.images);
    EXPECT_EQ(bench.clicks, c.clicks);
    EXPECT_EQ(bench.command.ButtonState(), c.state);
  }
}

TEST(CommandTransitions, InitializeStartsTheHoverPollAndDrawsNothing) {
  Bench bench;
  bench.store.values = {};
  bench.command.LoadProperties();
  bench.surface().calls.clear();
  // Without it the poll never runs: a hover is left only through focus, presses and releases.
  bench.Run("over off");
  EXPECT_FALSE(bench.host.FireTimer());
  EXPECT_EQ(bench.command.ButtonState(), Command::HighLight);

  bench.surface().calls.clear();
  bench.command.Initialize();
  EXPECT_EQ(bench.host.timerIntervalMs, 100);
  EXPECT_EQ(bench.command.ButtonState(), Command::Normal);
  EXPECT_TRUE(bench.surface().calls.empty());
}

TEST(CommandTransitions, ADisabledButtonIgnoresItsAccessKeyAlsoWhenTheWindowRoutesIt) {
  Bench bench;
  bench.LoadAndInitialize({{"Caption", std::string("&Go")}, {"Enabled", false}});
  EXPECT_EQ(bench.host.accessKey, "");
  bench.command.OnAccessKey();
  bench.command.OnGotFocus();
  EXPECT_EQ(bench.clicks, 0);
  EXPECT_TRUE(bench.surface().calls.empty());
  EXPECT_EQ(bench.command.ButtonState(), Command::Normal) << "as Initialize left it";
}

TEST(CommandTransitions, TheButtonHearsItsHostForAsLongAsItLives) {
  fake::FakeControlHost host;
  PropertyTable store{{}, testing_command::kMsSansSerif};
  {
    Command button{host, store, testing_command::StandInImages(), [] {}};
    EXPECT_EQ(host.events, &button);
    button.Initialize();
  }
  EXPECT_EQ(host.events, nullptr);
  EXPECT_FALSE(host.FireTimer());
}

}  // namespace
}  // namespace lintrel
