// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "info/info_report.h"
#include "look/frmSkin.h"
#include "look/skinned_window.h"
#include "platform/platform.h"

namespace lintrel {

// The information window: thirteen lines about the interface chosen in the monitor window, which
// writes them (UpdateInfo); the window itself only shows them. Closing it only hides it.
class frmBWInfo : public FormEvents, public SkinnedWindow {
 public:
  // The names of the window and its controls, as the layout gives them.
  static constexpr const char* kName = "frmBWInfo";
  static constexpr const char* IMGB = "IMGB";
  static constexpr const char* Label6 = "Label6";
  // The line label of index 0 .. kInfoLineCount - 1: "lblInfo(0)" ...
  static std::string lblInfo(int index);

  frmBWInfo(Platform& platform, frmSkin& skin);

  static FormLayout Layout();

  // Builds the window, hidden, and runs its load step.
  void Load();
  Form& form() override { return *form_; }
  CommandControl* Command(const std::string& /*control*/) override { return nullptr; }

  // Handlers.
  void Form_Load();
  bool Form_QueryUnload(int unloadMode);  // true refuses the close

 private:
  bool OnQueryUnload(int unloadMode) override { return Form_QueryUnload(unloadMode); }

  Platform& platform_;
  frmSkin& skin_;
  std::unique_ptr<Form> form_;
};

}  // namespace lintrel
