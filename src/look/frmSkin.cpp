// SPDX-License-Identifier: MIT
#include "look/frmSkin.h"

namespace lintrel {

frmSkin::frmSkin(Platform& platform) : platform_(platform) {}

FormLayout frmSkin::Layout() {
  FormLayout layout;
  layout.name = kName;
  ControlLayout image;
  image.name = IMGB;
  image.kind = ControlKind::Image;
  layout.controls = {image};
  return layout;
}

void frmSkin::Load() {
  form_ = platform_.ui.CreateForm(Layout(), *this);
  picture_ = platform_.pictures.DecodeSkin();
  form_->SetPicture(IMGB, picture_);
  for (std::size_t i = 0; i < buttonImages_.size(); ++i)
    buttonImages_[i] = platform_.pictures.DecodeButtonImage(kCommandImageNames[i]);
}

void frmSkin::Skin(SkinnedWindow& oMe) {
  Form& window = oMe.form();
  window.SetPicture(IMGB, picture_);
  // The outer size is larger than the client area, so the picture covers all of it.
  window.MoveControl(IMGB, 0, 0, window.Width(), window.Height());
  window.SendToBack(IMGB);
  InitialiseButtons(oMe, true, true);
}

void frmSkin::InitialiseButtons(SkinnedWindow& FrmForm, bool Initialise, bool BytEnabled) {
  for (const std::string& name : FrmForm.form().ControlNames()) {
    CommandControl* button = FrmForm.Command(name);
    if (!button) continue;
    // One button that fails leaves the others to be readied.
    try {
      if (Initialise)
        button->Initialize();
      else
        button->SetEnabled(BytEnabled);
    } catch (...) {
    }
  }
}

}  // namespace lintrel
