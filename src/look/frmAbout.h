// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "look/Command.h"
#include "look/command_properties.h"
#include "look/frmSkin.h"
#include "look/skinned_window.h"
#include "platform/platform.h"

namespace lintrel {

// The about window: the product's name and version on the skin, and an OK button that hides it.
// Its close box destroys it; whoever shows it builds a new one then.
class frmAbout : public FormEvents, public SkinnedWindow {
 public:
  // The names of the window and its controls, as the layout gives them.
  static constexpr const char* kName = "frmAbout";
  static constexpr const char* IMGB = "IMGB";
  static constexpr const char* lblApp = "lblApp";
  static constexpr const char* lblVersion = "lblVersion";
  static constexpr const char* Label3 = "Label3";
  static constexpr const char* cmdOk = "cmdOk";

  frmAbout(Platform& platform, frmSkin& skin);

  static FormLayout Layout();
  // "Version 1.0 Build 44": the program's own version numbers.
  static std::string VersionText();

  // Builds the window, hidden, with its button loaded from what the layout stores for it, and
  // runs its load step.
  void Load();
  // False before Load and once the close box has destroyed the window.
  bool Loaded() const { return form_ != nullptr; }
  Form& form() override { return *form_; }
  CommandControl* Command(const std::string& control) override;
  // The OK button, while the window is built.
  lintrel::Command& OkButton() { return *cmdOk_; }

  // Handlers.
  void Form_Load();
  void Form_Activate();
  void cmdOk_Click();

 private:
  void OnActivate() override { Form_Activate(); }
  // Escape leaves the window as OK does.
  void OnEscapeKey() override { cmdOk_Click(); }
  void OnClosed() override;

  Platform& platform_;
  frmSkin& skin_;
  std::unique_ptr<Form> form_;
  // What the window stores for its button, as its layout gives it.
  PropertyTable cmdOkProperties_;
  // After the form: the button leaves its host before the form takes the host away.
  std::unique_ptr<lintrel::Command> cmdOk_;
};

}  // namespace lintrel
