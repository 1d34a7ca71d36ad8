// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/ui.h"

namespace lintrel {

// What the skin asks of a custom push button.
class CommandControl {
 public:
  virtual ~CommandControl() = default;
  virtual void Initialize() = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// A window that wears the skin: its form, which has an image control named IMGB, and its custom
// push buttons.
class SkinnedWindow {
 public:
  virtual ~SkinnedWindow() = default;
  virtual Form& form() = 0;
  // The custom push button of that name; none for every other control.
  virtual CommandControl* Command(const std::string& control) = 0;
};

}  // namespace lintrel
