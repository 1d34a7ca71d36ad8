// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/frmSkin.h"
#include "look/skinned_window.h"
#include "platform/platform.h"
#include "usage/usage_summary.h"

namespace lintrel {

// The usage window: today, yesterday, this month and last month for the entry chosen in the
// monitor window, and a chart of the last 30 days, which the monitor window writes (UpdateUsage);
// a store that cannot be read says why on its last line. Closing it only hides it.
class frmUsage : public FormEvents, public SkinnedWindow {
 public:
  static constexpr const char* kName = "frmUsage";
  static constexpr const char* IMGB = "IMGB";
  static constexpr const char* lblHeading = "lblHeading";
  static constexpr const char* lblEntry = "lblEntry";
  static constexpr const char* lblToday = "lblToday";
  static constexpr const char* lblYesterday = "lblYesterday";
  static constexpr const char* lblThisMonth = "lblThisMonth";
  static constexpr const char* lblLastMonth = "lblLastMonth";
  static constexpr const char* picDays = "picDays";
  static constexpr const char* lblCause = "lblCause";

  frmUsage(Platform& platform, frmSkin& skin);

  static FormLayout Layout();

  // Builds the window, hidden.
  void Load();
  Form& form() override { return *form_; }
  CommandControl* Command(const std::string& /*control*/) override { return nullptr; }

  // The figures of the entry named `entry`, the last line cleared.
  void ShowUsage(const std::string& entry, const UsageSummary& summary);
  // Why the figures could not be read, on the last line; the figures stay as last shown.
  void ShowCause(const std::string& cause);

  bool Form_QueryUnload(int unloadMode);  // true refuses the close

 private:
  bool OnQueryUnload(int unloadMode) override { return Form_QueryUnload(unloadMode); }

  Platform& platform_;
  frmSkin& skin_;
  std::unique_ptr<Form> form_;
  // The chart is drawn again only when its days change.
  std::optional<std::vector<UsageBytes>> drawnDays_;
};

}  // namespace lintrel
