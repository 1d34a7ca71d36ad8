// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>

#include "platform/ui.h"

namespace lintrel::test {

// What the window backends' shared cases need of a backend: its ui, and ways to act on and look
// at its real windows as the user does. Each backend's test program makes its own.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  virtual Ui& TheUi() = 0;
  // Shows the form in front, the focus on its control cmdOther, and lets it settle.
  virtual void Open(Form& form) = 0;
  // Lets the windows handle what is pending and draw.
  virtual void Settle() = 0;
  // Waits, handling events, until the condition holds or the backend's patience ends.
  virtual bool Eventually(const std::function<bool()>& condition) = 0;
  // Handles events for this long.
  virtual void Wait(int milliseconds) = 0;

  // The custom control cmdOwn's pixel at (x, y) of its own area, and the form's at (x, y) of its
  // client area, as they show now (logical pixels).
  virtual Rgb ControlShows(Form& form, int x, int y) = 0;
  virtual Rgb FormShows(Form& form, int x, int y) = 0;
  // A right press and release on cmdOwn at (x, y) of its own area.
  virtual void RightClickControl(Form& form, int x, int y) = 0;
  // Whether the keyboard focus is on cmdOther.
  virtual bool FocusOnOther(Form& form) = 0;
  // The user asks to close the form's window, as with its close box.
  virtual void UserCloses(Form& form) = 0;
  // Puts the pointer at (x, y) of cmdOwn's area.
  virtual void PointerToControl(Form& form, int x, int y) = 0;
};

// A form of teal (0, 192, 192), 100 x 50 pixels at 15 twips a pixel, with one custom control
// cmdOwn of 40 x 20 pixels at (10, 10) and an ordinary button cmdOther to take the focus away.
FormLayout CustomControlLayout();

// A form of 200 x 100 pixels with one control of each kind but the custom one: the image IMGB,
// the label lblNote ("Note"), the list cmbChoice, the check box chkOption and the button cmdGo
// ("i"), in that order.
FormLayout FormControlsLayout();

// Defined by each backend's test program.
std::unique_ptr<WindowBackend> MakeWindowBackend();

}  // namespace lintrel::test
