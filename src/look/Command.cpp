// SPDX-License-Identifier: MIT
#include "look/Command.h"

#include <utility>

namespace lintrel {

Command::Command(CustomControlHost& host, PropertyStore& store, CommandImages images,
                 std::function<void()> click)
    : host_(host),
      surface_(host.Surface()),
      store_(store),
      images_(std::move(images)),
      click_(std::move(click)) {
  host_.SetEvents(this);
}

Command::~Command() { host_.SetEvents(nullptr); }

void Command::Create() {
  Caption_ = "Command";
  SetEnabled(true);
}

// Each value that cannot be what the button keeps leaves the button as it was.
void Command::LoadProperties() {
  if (const auto value = AsBoolean(store_.ReadProperty("Enabled", true))) Enabled_ = *value;
  if (const auto value = AsText(store_.ReadProperty("Caption", std::string("Command"))))
    Caption_ = *value;
  if (const auto value = AsFont(store_.ReadProperty("Font", store_.AmbientFont())))
    surface_.SetFont(*value);
  if (const auto value = AsByte(store_.ReadProperty("FirstRun", std::string("1"))))
    FirstRun_ = *value;
  if (const auto value = AsLong(store_.ReadProperty("FontColour", std::string("0")))) {
    surface_.SetTextColour(static_cast<uint32_t>(*value));
    CachedFontColour_ = surface_.TextColour();
  }
  if (const auto value = AsInteger(store_.ReadProperty("Visible", std::string("1"))))
    surface_.SetStyle(*value != 0 ? BackStyle::Opaque : BackStyle::Transparent);
  RefreshLook();
}

// The caption colour saved is the one the button keeps for its enabled look: while it is
// disabled the surface draws in grey, which must not become the colour it loads with.
void Command::SaveProperties() {
  store_.WriteProperty("Enabled", Enabled_, true);
  store_.WriteProperty("Caption", Caption_, std::string("Command"));
  store_.WriteProperty("FirstRun", int32_t{FirstRun_}, std::string("1"));
  store_.WriteProperty("Font", surface_.Font(), store_.AmbientFont());
  store_.WriteProperty("FontColour", static_cast<int32_t>(CachedFontColour_), std::string("0"));
  store_.WriteProperty("Visible", int32_t{Visible() != 0 ? 1 : 0}, std::string("1"));
  RefreshLook();
}

void Command::SetCaption(const std::string& New_Caption) {
  Caption_ = New_Caption;
  store_.PropertyChanged("Caption");
  RefreshLook();
}

bool Command::Enabled() {
  if (FirstRun_ == 0) {
    FirstRun_ = 1;
    Enabled_ = true;
  }
  return Enabled_;
}

void Command::SetEnabled(bool New_Enabled) {
  Enabled_ = New_Enabled;
  store_.PropertyChanged("Enabled");
  RefreshLook();
}

FontChoice Command::Font() { return surface_.Font(); }

void Command::SetFont(const FontChoice& New_Font) {
  surface_.SetFont(New_Font);
  store_.PropertyChanged("Font");
  RefreshLook();
}

void Command::SetFontColour(uint32_t New_FontColour) {
  surface_.SetTextColour(New_FontColour);
  CachedFontColour_ = surface_.TextColour();
  store_.PropertyChanged("FontColour");
  RefreshLook();
}

uint8_t Command::Visible() { return surface_.Style() != BackStyle::Transparent ? 255 : 0; }

void Command::SetVisible(uint8_t New_Visible) {
  if (New_Visible != 0) {
    surface_.SetStyle(BackStyle::Opaque);
    RefreshLook();
  } else {
    surface_.SetStyle(BackStyle::Transparent);
  }
  store_.PropertyChanged("Visible");
}

void Command::Initialize() {
  ButtonState_ = Normal;
  host_.StartTimer(kTmrMouseIntervalMs);
}

// A focused button keeps its state through a redraw with the Normal image, until its next
// transition.
void Command::RefreshLook() {
  if (Enabled_) {
    if (ButtonState_ == Disable) ButtonState_ = Normal;
    DrawButton(CommandImage::Normal);
  } else {
    ButtonState_ = Disable;
    DrawButton(CommandImage::Disable);
  }
}

void Command::MouseLeft() {
  if (ButtonState_ != Disable && !Enabled_) {
    ButtonState_ = Disable;
    DrawButton(CommandImage::Disable);
  }
  if (ButtonState_ == HighLight) {
    ButtonState_ = Normal;
    DrawButton(CommandImage::Normal);
  }
  if (ButtonState_ == HighLightSelect) {
    ButtonState_ = Selected;
    DrawButton(CommandImage::Selected);
  }
}

// While a button is held the host reports moves off the button too; only a move over it is
// a hover.
bool Command::PointerOn(float x, float y) {
  return x >= 0 && y >= 0 && x < WidthTwips() && y < HeightTwips();
}

void Command::OnMouseMove(int /*button*/, int /*shift*/, float x, float y) {
  if (!Enabled_ || !PointerOn(x, y)) return;
  if (ButtonState_ == Normal) {
    ButtonState_ = HighLight;
    DrawButton(CommandImage::HighLight);
  }
  if (ButtonState_ == Selected && !MouseIsDown_) {
    ButtonState_ = HighLightSelect;
    DrawButton(CommandImage::HighLightSelect);
  }
}

void Command::OnMouseDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (!Enabled_ || button != kLeftButton) return;
  MouseIsDown_ = true;
  DrawButton(CommandImage::Pressed);
}

void Command::OnMouseUp(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (!Enabled_) return;
  Release(button);
}

// A release of any button clicks, but not in the Selected state: the pointer left the button
// while it was held.
void Command::Release(int button) {
  if (button == kLeftButton) {
    MouseIsDown_ = false;
    if (ButtonState_ == HighLight) DrawButton(CommandImage::Normal);
    if (ButtonState_ == HighLightSelect) DrawButton(CommandImage::HighLightSelect);
  }
  if (ButtonState_ != Selected && click_) click_();
}

void Command::OnGotFocus() {
  if (!Enabled_) return;
  GotFocus();
}

void Command::GotFocus() {
  if (ButtonState_ != HighLight) {
    ButtonState_ = Selected;
    DrawButton(CommandImage::Selected);
  }
  if (ButtonState_ == HighLight) {
    ButtonState_ = HighLightSelect;
    DrawButton(CommandImage::Pressed);
  }
}

void Command::OnLostFocus() {
  if (!Enabled_) return;
  if (ButtonState_ != Normal) {
    ButtonState_ = Normal;
    DrawButton(CommandImage::Normal);
  }
}

// As a click with the pointer on the button: hovered, focused, released.
void Command::OnAccessKey() {
  if (!Enabled_) return;
  ButtonState_ = HighLight;
  GotFocus();
  Release(kLeftButton);
}

void Command::OnKeyDown(int keyCode) {
  if (keyCode == kKeyReturn || keyCode == kKeySpace) OnAccessKey();
}

void Command::OnTimer() {
  if (!host_.PointerOverControl()) MouseLeft();
}

}  // namespace lintrel
