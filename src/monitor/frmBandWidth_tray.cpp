// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstring>

#include "monitor/frmBandWidth.h"

namespace lintrel {

namespace {
constexpr uint32_t kNotifyRecordSize = 88;  // the first, narrow form of the record
constexpr uint32_t kTrayIconId = 1;
}  // namespace

void frmBandWidth::TrayOn() {
  // The window must exist on the screen, with its handle, before the icon names it.
  form_->Show();
  platform_.ui.DoEvents();
  NotifyData_.cbSize = kNotifyRecordSize;
  NotifyData_.hWnd = form_->Handle();
  NotifyData_.uID = kTrayIconId;
  NotifyData_.uFlags = NotifyIconData::kMessage | NotifyIconData::kIcon | NotifyIconData::kTip;
  NotifyData_.uCallbackMessage = tray_event::kMouseMove;
  NotifyData_.hIcon = platform_.notifyIcon.ProgramIcon();
  std::memset(NotifyData_.szTip, ' ', sizeof NotifyData_.szTip);
  std::memcpy(NotifyData_.szTip, kProductName, std::strlen(kProductName) + 1);
  platform_.notifyIcon.ShellNotifyIcon(NotifyIcon::kAdd, NotifyData_);
}

void frmBandWidth::TrayOff() {
  platform_.notifyIcon.ShellNotifyIcon(NotifyIcon::kDelete, NotifyData_);
}

// The icon's events arrive as mouse moves whose x coordinate, in pixels, is the event's number;
// while the window is shown they are real mouse moves and mean nothing here.
void frmBandWidth::Form_MouseMove(int /*button*/, int /*shift*/, float x, float /*y*/) {
  if (form_->State() != kStateMinimised) return;
  const int event = static_cast<int>(std::nearbyint(x / platform_.ui.TwipsPerPixelX()));
  if (event == tray_event::kLeftButtonUp || event == tray_event::kLeftButtonDoubleClick) {
    ShowRestored();
  } else if (event == tray_event::kRightButtonUp) {
    platform_.ui.SetForegroundWindow(form_->Handle());
    form_->PopupMenu(mnuTray);
  }
}

void frmBandWidth::Form_ContextMenu() {
  if (platform_.notifyIcon.Available()) return;
  form_->PopupMenu(mnuTray);
}

}  // namespace lintrel
