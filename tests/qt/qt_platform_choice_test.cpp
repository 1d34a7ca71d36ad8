// SPDX-License-Identifier: MIT
// The choice of Qt's platform from the session's variables, before the toolkit starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/platform_choice.h"

namespace lintrel::qt {
namespace {

constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY",
                                      "XDG_CURRENT_DESKTOP"};

// Sets the variables for one case and puts the test run's own back afterwards.
class SessionVariables {
 public:
  SessionVariables() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SessionVariables() {
    for (size_t i = 0; i < saved_.size(); ++i)
      Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST(PlatformChoice, XWaylandOnGnomeAndKdeNativeWaylandElsewhereAndTheUsersChoiceAlways) {
  const struct {
    const char *chosen, *wayland, *display, *desktop;
    const char* expected;  // nullptr: left to Qt's default, X11
  } cases[] = {
      {nullptr, nullptr, ":0", nullptr, nullptr},            // an X11 session
      {nullptr, "wayland-0", ":0", "GNOME", "xcb"},          // GNOME with XWayland
      {nullptr, "wayland-0", ":0", "ubuntu:GNOME", "xcb"},   // a list of desktops
      {nullptr, "wayland-0", ":1", "KDE", "xcb"},            // Plasma
      {nullptr, "wayland-0", nullptr, "GNOME", "wayland"},   // GNOME without XWayland
      {nullptr, "wayland-0", ":0", "sway", "wayland"},       // wlroots: XWayland keeps nothing
      {nullptr, "wayland-0", ":0", nullptr, "wayland"},      // a compositor that says nothing
      {nullptr, "wayland-0", ":0", "GNOME-Flashback", "wayland"},  // a whole name only
      {"wayland", "wayland-0", ":0", "GNOME", "wayland"},    // the user's choice wins
      {"xcb", "wayland-0", ":0", "sway", "xcb"},
  };
  for (const auto& c : cases) {
    SessionVariables session;
    SessionVariables::Set("QT_QPA_PLATFORM", c.chosen);
    SessionVariables::Set("WAYLAND_DISPLAY", c.wayland);
    SessionVariables::Set("DISPLAY", c.display);
    SessionVariables::Set("XDG_CURRENT_DESKTOP", c.desktop);
    ChoosePlatform();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(platform ? std::string(platform) : "(unset)",
              c.expected ? std::string(c.expected) : "(unset)")
        << (c.desktop ? c.desktop : "no desktop") << ", display "
        << (c.display ? c.display : "none");
  }
}

}  // namespace
}  // namespace lintrel::qt
