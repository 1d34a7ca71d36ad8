// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "look/command_geometry.h"
#include "look/command_properties.h"
#include "look/skinned_window.h"
#include "platform/custom_control.h"
#include "platform/picture.h"

namespace lintrel {

// The six state images, by CommandImage; a missing one is not drawn.
using CommandImages = std::array<std::shared_ptr<const Picture>, 6>;

// The program's own push button. It paints itself from six state images, a vertical gradient face
// and a centred caption, tracks hover, focus and press by itself, and raises Click. It draws only
// on its host's surface, and keeps its stored properties in its host's store.
class Command : public CommandControl, public CustomControlEvents {
 public:
  // The looks the button can be in; the number is what the handlers test.
  enum State : uint8_t {
    Disable = 0,
    Normal = 1,
    HighLight = 2,
    Selected = 3,
    HighLightSelect = 4
  };
  static constexpr int kTmrMouseIntervalMs = 100;
  static constexpr uint32_t kDisabledCaptionColour = 0xC0C0C0;
  // The face's ends, as colour texts.
  static constexpr const char* kDarkFace = "&HC6C5D7";
  static constexpr const char* kLightFace = "&HFFFFFF";

  // Draws nothing yet: a new button is made with Create, one with stored properties with
  // LoadProperties.
  // It hears its host's events for as long as it lives, and must go before the host does.
  Command(CustomControlHost& host, PropertyStore& store, CommandImages images,
          std::function<void()> click);
  ~Command() override;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // A button placed anew: caption "Command", enabled.
  void Create();
  // Reads the stored properties and redraws.
  void LoadProperties();
  // Writes the stored properties and redraws.
  void SaveProperties();

  // Properties. Each setter tells the store that the property changed.
  std::string Caption() const { return Caption_; }
  void SetCaption(const std::string& New_Caption);
  // The first read ever (FirstRun 0) enables the button.
  bool Enabled();
  void SetEnabled(bool New_Enabled) override;
  FontChoice Font();
  void SetFont(const FontChoice& New_Font);
  // 0x00BBGGRR.
  uint32_t FontColour() const { return CachedFontColour_; }
  void SetFontColour(uint32_t New_FontColour);
  // 255 while the button's painting shows, else 0.
  uint8_t Visible();
  void SetVisible(uint8_t New_Visible);

  // Starts the hover poll; draws nothing.
  void Initialize() override;

  // What the host raises.
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnMouseDown(int button, int shift, float x, float y) override;
  void OnMouseUp(int button, int shift, float x, float y) override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnAccessKey() override;
  // Return and Space click the focused button, as its access key does.
  void OnKeyDown(int keyCode) override;
  // TmrMouse: the hover poll.
  void OnTimer() override;
  void OnResize() override { RefreshLook(); }

  // The fields, as the handlers left them.
  uint8_t ButtonState() const { return ButtonState_; }
  bool MouseIsDown() const { return MouseIsDown_; }
  bool HoverFace() const { return HoverFace_; }
  uint8_t FirstRun() const { return FirstRun_; }

 private:
  void RefreshLook();
  void MouseLeft();
  void Release(int button);
  void GotFocus();
  bool PointerOn(float x, float y);
  // The surface's size in twips, unrounded.
  double WidthTwips();
  double HeightTwips();

  void DrawButton(CommandImage image);
  void DrawFace();
  void DrawSlices(CommandImage image);
  void DrawCaption(const std::string& text);

  CustomControlHost& host_;
  DrawingSurface& surface_;
  PropertyStore& store_;
  CommandImages images_;
  std::function<void()> click_;
  SliceGeometry slices_;

  std::string Caption_ = "Command";
  bool Enabled_ = true;
  uint8_t FirstRun_ = 0;
  bool MouseIsDown_ = false;
  uint8_t ButtonState_ = Disable;
  uint32_t CachedFontColour_ = 0;
  bool HoverFace_ = false;
};

}  // namespace lintrel
