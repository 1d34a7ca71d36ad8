// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "look/Command.h"
#include "look/skinned_window.h"
#include "platform/platform.h"

namespace lintrel {

// The hidden holder of the skin: the one decoded picture, shared by every window that wears it,
// and the custom push buttons' state images, shared by every button. Never shown; it lives until
// the program ends.
class frmSkin : public FormEvents {
 public:
  static constexpr const char* kName = "frmSkin";
  static constexpr const char* IMGB = "IMGB";

  explicit frmSkin(Platform& platform);

  static FormLayout Layout();

  // Builds the hidden holder and decodes the skin into its IMGB, and the buttons' images, once.
  void Load();
  const CommandImages& ButtonImages() const { return buttonImages_; }

  // Lays the skin on the window: its IMGB shows the shared picture from the client area's corner,
  // as large as the whole window and behind every other control; then its buttons are readied.
  void Skin(SkinnedWindow& oMe);
  // Every custom push button of the window, in its control order: readied when Initialise is
  // true, else enabled or disabled as BytEnabled says.
  void InitialiseButtons(SkinnedWindow& FrmForm, bool Initialise, bool BytEnabled = false);

 private:
  Platform& platform_;
  std::unique_ptr<Form> form_;
  std::shared_ptr<const Picture> picture_;
  CommandImages buttonImages_;
};

}  // namespace lintrel
