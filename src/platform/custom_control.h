// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/drawing_surface.h"

namespace lintrel {

// Mouse buttons as the handlers receive them; shift keys: 1 Shift, 2 Ctrl, 4 Alt.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
// The keys a focused push button takes, as key codes.
constexpr int kKeyReturn = 13, kKeySpace = 32;

// What a control that draws itself hears from the window that holds it. Everything arrives on
// the one GUI thread, between messages. Positions are in twips of the control.
class CustomControlEvents {
 public:
  virtual ~CustomControlEvents() = default;
  // While a button is held after a press on the control, moves and the release arrive here also
  // with the pointer outside the control.
  virtual void OnMouseMove(int button, int shift, float x, float y) = 0;
  // A button went down on the control, or came up after such a press (button: the one that
  // changed).
  virtual void OnMouseDown(int button, int shift, float x, float y) = 0;
  virtual void OnMouseUp(int button, int shift, float x, float y) = 0;
  // The keyboard focus came to the control or left it; each once per change.
  virtual void OnGotFocus() = 0;
  virtual void OnLostFocus() = 0;
  // The control's access key was pressed; the focus came to the control before.
  virtual void OnAccessKey() = 0;
  // Return or Space (kKeyReturn, kKeySpace) went down, without Ctrl or Alt and not repeated,
  // while the control had the focus.
  virtual void OnKeyDown(int keyCode) = 0;
  // The control's own timer.
  virtual void OnTimer() = 0;
  // The control's size changed; its surface is an image of the new size, to be drawn anew.
  virtual void OnResize() = 0;
};

// What the window that holds such a control gives it.
class CustomControlHost {
 public:
  virtual ~CustomControlHost() = default;
  // The image the control draws on, the same object for as long as the host lives.
  virtual DrawingSurface& Surface() = 0;
  // From now on the control's events go to this object; none: to nobody.
  virtual void SetEvents(CustomControlEvents* events) = 0;
  // The one character (UTF-8) that reaches the control as its access key; empty: none.
  virtual void SetAccessKey(const std::string& key) = 0;
  // Gives the control the keyboard focus (its OnGotFocus follows, unless it had it already).
  virtual void SetFocus() = 0;
  // Starts the control's own periodic timer, anew if it runs.
  virtual void StartTimer(int intervalMs) = 0;
  // Whether the window under the pointer's screen position is the control's own: false also
  // where another window covers the control.
  virtual bool PointerOverControl() = 0;
};

}  // namespace lintrel
