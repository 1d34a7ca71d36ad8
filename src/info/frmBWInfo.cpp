// SPDX-License-Identifier: MIT
#include "info/frmBWInfo.h"

#include <cstdint>

#include "look/product.h"

namespace lintrel {

namespace {

// The line labels' text colours, in line order.
constexpr uint32_t kLineColours[kInfoLineCount] = {
    0x80FFFF,  // description
    0xE0E0E0,  // speed
    0x80FFFF,  // adapter address
    0x00FFFF,  // maximum transmission unit
    0x00FF00,  // bytes received
    0xFF8000,  // bytes sent
    0x00FFFF,  // last change
    0xFFFF00,  // unicast packets received
    0xC0C000,  // unicast packets sent
    0xE0E0E0,  // non-unicast packets received
    0x808080,  // non-unicast packets sent
    0xE0E0E0,  // operational status
    0xE0E0E0,  // unknown protocol packets
};

}  // namespace

std::string frmBWInfo::lblInfo(int index) { return "lblInfo(" + std::to_string(index) + ")"; }

FormLayout frmBWInfo::Layout() {
  FormLayout layout;
  layout.name = kName;
  layout.clientWidth = 4620;
  layout.clientHeight = 3960;
  layout.minButton = false;
  layout.maxButton = false;
  layout.backColour = RgbFromHex(0x00C0C0);  // hidden under the skin

  // The heading has no background of its own: the skin shows around its text.
  ControlLayout heading = PlacedControl(Label6, ControlKind::Label, 630, 0, 3675, 345);
  heading.caption = "Interface Information:";
  heading.font = {"Arial", 14.25, true};
  heading.foreColour = RgbFromHex(0x00FFFF);
  heading.align = TextAlign::Centre;
  heading.backStyle = BackStyle::Transparent;

  layout.controls = {PlacedControl(IMGB, ControlKind::Image, 4200, 0, 375, 345), heading};
  // One column of black bars, 270 twips apart and 285 high: each overlaps the next by 15.
  for (int i = 0; i < kInfoLineCount; ++i) {
    ControlLayout line =
        PlacedControl(lblInfo(i), ControlKind::Label, 90, 330 + 270 * i, 4455, 285);
    line.font = {"Arial", 8.25, false};
    line.foreColour = RgbFromHex(kLineColours[i]);
    line.backColour = RgbFromHex(0x000000);
    layout.controls.push_back(line);
  }
  return layout;
}

frmBWInfo::frmBWInfo(Platform& platform, frmSkin& skin) : platform_(platform), skin_(skin) {}

void frmBWInfo::Load() {
  form_ = platform_.ui.CreateForm(Layout(), *this);
  Form_Load();
}

void frmBWInfo::Form_Load() {
  form_->SetCaption(std::string(kProductName) + " Lintrel Interface Info");
  skin_.Skin(*this);
}

// Every close only hides the window, its lines kept for the next showing. The end of the
// session is the one request it lets pass, so that it never keeps the session from ending.
bool frmBWInfo::Form_QueryUnload(int unloadMode) {
  form_->Hide();
  return unloadMode != kUnloadAppWindows;
}

}  // namespace lintrel
