// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace lintrel {

// The notification area (tray). The record mirrors the first, 88-byte narrow NOTIFYICONDATA.
// The icon's events come as Windows's: the window's callback message is the mouse move, and
// the event (a mouse message's number) rides in its x coordinate.
namespace tray_event {
inline constexpr uint32_t kMouseMove = 0x200;         // WM_MOUSEMOVE, the callback message
inline constexpr int kLeftButtonUp = 0x202;           // WM_LBUTTONUP, 514
inline constexpr int kLeftButtonDoubleClick = 0x203;  // WM_LBUTTONDBLCLK, 515
inline constexpr int kRightButtonUp = 0x205;          // WM_RBUTTONUP, 517
}  // namespace tray_event

struct NotifyIconData {
  static constexpr uint32_t kMessage = 1, kIcon = 2, kTip = 4;  // uFlags
  uint32_t cbSize = 0;
  WindowHandle hWnd = 0;
  uint32_t uID = 0;
  uint32_t uFlags = 0;
  uint32_t uCallbackMessage = 0;  // sent to hWnd; its x coordinate carries the icon's own event
  uintptr_t hIcon = 0;
  char szTip[64] = {};
};

class NotifyIcon {
 public:
  static constexpr uint32_t kAdd = 0, kModify = 1, kDelete = 2;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
  virtual ~NotifyIcon() = default;
  // Adds the icon the record describes (its tip, its icon, and the window and message that hear
  // its events), gives an added icon of that window and id the tip the record holds (kModify
  // with kTip among the flags), or removes the icon of that window and id; one icon per window
  // and id. False when it was not done.
  virtual bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
  // False while the desktop has no notification area: a window hidden there could not come back.
  virtual bool Available() = 0;
  // The handle of the program's own icon, as the window carries it.
  virtual uintptr_t ProgramIcon() = 0;
};

}  // namespace lintrel
