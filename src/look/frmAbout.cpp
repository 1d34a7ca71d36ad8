// SPDX-License-Identifier: MIT
#include "look/frmAbout.h"

#include "lintrel_version.h"
#include "look/product.h"

namespace lintrel {

namespace {

// A line of centred bold Arial over the skin, with no background of its own.
ControlLayout Line(const std::string& name, int left, int top, int width, int height,
                 double points, uint32_t colour, const std::string& text) {
  ControlLayout line = PlacedControl(name, ControlKind::Label, left, top, width, height);
  line.caption = text;
  line.font = {"Arial", points, true};
  line.foreColour = RgbFromHex(colour);
  line.align = TextAlign::Centre;
  line.backStyle = BackStyle::Transparent;
  return line;
}

const FontChoice kButtonFont{"MS Sans Serif", 8.25, false};

}  // namespace

FormLayout frmAbout::Layout() {
  FormLayout layout;
  layout.name = kName;
  layout.caption = "About";
  layout.clientWidth = 4110;
  layout.clientHeight = 1995;
  layout.minButton = false;
  layout.maxButton = false;
  layout.centred = true;
  // The two upper lines are written when the window comes to the front.
  layout.controls = {
      PlacedControl(IMGB, ControlKind::Image, 3720, 0, 375, 345),
      Line(lblApp, 120, 120, 3885, 405, 14.25, 0xFFFF80, "XXX"),
      Line(lblVersion, 120, 630, 3885, 375, 12, 0xFFFFFF, "XXX"),
      Line(Label3, 90, 1080, 3915, 375, 12, 0xC0FFFF, "Network traffic monitor"),
      PlacedControl(cmdOk, ControlKind::Custom, 960, 1560, 2145, 375),
  };
  return layout;
}

std::string frmAbout::VersionText() {
  return "Version " + std::to_string(LINTREL_VERSION_MAJOR) + "." +
         std::to_string(LINTREL_VERSION_MINOR) + " Build " +
         std::to_string(LINTREL_VERSION_REVISION);
}

frmAbout::frmAbout(Platform& platform, frmSkin& skin)
    : platform_(platform),
      skin_(skin),
      cmdOkProperties_({{"Caption", std::string("OK")}, {"Font", kButtonFont}}, kButtonFont) {}

void frmAbout::Load() {
  form_ = platform_.ui.CreateForm(Layout(), *this);
  cmdOk_ = std::make_unique<lintrel::Command>(form_->CustomControl(cmdOk), cmdOkProperties_,
                                              skin_.ButtonImages(), [this] { cmdOk_Click(); });
  cmdOk_->LoadProperties();
  Form_Load();
}

CommandControl* frmAbout::Command(const std::string& control) {
  return control == cmdOk ? cmdOk_.get() : nullptr;
}

void frmAbout::Form_Load() { skin_.Skin(*this); }

// The OK button takes the keyboard as a dialog's button does: Return and Space click it.
void frmAbout::Form_Activate() {
  form_->SetText(lblApp, kProductName);
  form_->SetText(lblVersion, VersionText());
  form_->CustomControl(cmdOk).SetFocus();
}

// The window stays built, so the next showing runs only the activation again.
void frmAbout::cmdOk_Click() { form_->Hide(); }

// The close box took the window away for good.
void frmAbout::OnClosed() {
  cmdOk_.reset();
  form_.reset();
}

}  // namespace lintrel
