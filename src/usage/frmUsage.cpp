// SPDX-License-Identifier: MIT
#include "usage/frmUsage.h"

#include "look/product.h"
#include "platform/custom_control.h"
#include "usage/usage_chart.h"
#include "usage/usage_report.h"

namespace lintrel {
namespace {

ControlLayout Line(const char* name, int top, uint32_t colour) {
  ControlLayout line = PlacedControl(name, ControlKind::Label, 90, top, 4455, 285);
  line.font = {"Arial", 8.25, false};
  line.foreColour = RgbFromHex(colour);
  line.backColour = RgbFromHex(0x000000);
  return line;
}

std::string Figures(const char* period, const UsageBytes& bytes) {
  return std::string(" ") + period + ": " + UsageAmountText(bytes.received) + " down, " +
         UsageAmountText(bytes.sent) + " up";
}

}  // namespace

FormLayout frmUsage::Layout() {
  FormLayout layout;
  layout.name = kName;
  layout.clientWidth = 4620;
  layout.clientHeight = 3600;
  layout.minButton = false;
  layout.maxButton = false;
  layout.backColour = RgbFromHex(0x00C0C0);  // hidden under the skin

  ControlLayout heading = PlacedControl(lblHeading, ControlKind::Label, 630, 0, 3675, 345);
  heading.caption = "Usage:";
  heading.font = {"Arial", 14.25, true};
  heading.foreColour = RgbFromHex(0x00FFFF);
  heading.align = TextAlign::Centre;
  heading.backStyle = BackStyle::Transparent;

  layout.controls = {PlacedControl(IMGB, ControlKind::Image, 4200, 0, 375, 345),
                     heading,
                     Line(lblEntry, 330, 0x80FFFF),
                     Line(lblToday, 600, 0xE0E0E0),
                     Line(lblYesterday, 870, 0xE0E0E0),
                     Line(lblThisMonth, 1140, 0x00FFFF),
                     Line(lblLastMonth, 1410, 0x00FFFF),
                     PlacedControl(picDays, ControlKind::Custom, 90, 1710, 4455, 1500),
                     Line(lblCause, 3225, 0xFF8000)};
  return layout;
}

frmUsage::frmUsage(Platform& platform, frmSkin& skin) : platform_(platform), skin_(skin) {}

void frmUsage::Load() {
  form_ = platform_.ui.CreateForm(Layout(), *this);
  form_->SetCaption(std::string(kProductName) + " Lintrel Usage");
  skin_.Skin(*this);
}

void frmUsage::ShowUsage(const std::string& entry, const UsageSummary& summary) {
  form_->SetText(lblEntry, " " + entry + " (last 30 days: received left, sent right)");
  form_->SetText(lblToday, Figures("Today", summary.today));
  form_->SetText(lblYesterday, Figures("Yesterday", summary.yesterday));
  form_->SetText(lblThisMonth, Figures("This month", summary.thisMonth));
  form_->SetText(lblLastMonth, Figures("Last month", summary.lastMonth));
  if (drawnDays_ != summary.lastDays) {
    DrawUsageChart(form_->CustomControl(picDays).Surface(), summary.lastDays);
    drawnDays_ = summary.lastDays;
  }
  ShowCause("");
}

void frmUsage::ShowCause(const std::string& cause) {
  // Indented as the other lines are.
  std::string text;
  if (!cause.empty()) text = ' ' + cause;
  form_->SetText(lblCause, text);
}

bool frmUsage::Form_QueryUnload(int unloadMode) {
  form_->Hide();
  return unloadMode != kUnloadAppWindows;
}

}  // namespace lintrel
