// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "fake/fake_drawing_surface.h"
#include "look/Command.h"

namespace lintrel::testing_command {

inline const FontChoice kMsSansSerif{"MS Sans Serif", 8.25, false};

inline CommandImages StandInImages() {
  CommandImages images;
  for (std::size_t i = 0; i < images.size(); ++i)
    images[i] = std::make_shared<fake::StandInPicture>(kCommandImageNames[i]);
  return images;
}

// A button on a fake host, in a window whose font is MS Sans Serif, counting its clicks. The
// host's surface is 143 x 25 pixels at 15 twips a pixel, as the about window's OK button.
struct CommandBench {
  fake::FakeDrawingSurface& surface() { return host.surface; }
  // Loaded from its stored properties and readied, as a skinned window does it; the log of
  // drawing starts afresh after.
  void LoadAndInitialize(std::map<std::string, PropertyValue> stored) {
    store.values = std::move(stored);
    command.LoadProperties();
    command.Initialize();
    surface().calls.clear();
  }

  fake::FakeControlHost host;
  PropertyTable store{{}, kMsSansSerif};
  int clicks = 0;
  Command command{host, store, StandInImages(), [this] { ++clicks; }};
};

class CommandTest : public ::testing::Test, public CommandBench {};

}  // namespace lintrel::testing_command
