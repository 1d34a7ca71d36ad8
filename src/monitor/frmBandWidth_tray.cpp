// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "look/product.h"
#include "monitor/frmBandWidth.h"
#include "platform/platform.h"

namespace lintrel {

namespace {
constexpr uint32_t kNotifyRecordSize = 88;  // the first, narrow form of the record
constexpr uint32_t kTrayIconId = 1;

// Puts the text into the record's tip field as the program always has: the text, a NUL, and
// blanks to the field's end. A text longer than the field's 63 bytes ends before the first
// character that would not fit whole. False when the field held that text already.
bool PutTip(NotifyIconData& data, std::string_view text) {
  size_t length = std::min(text.size(), sizeof data.szTip - 1);
  while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80) --length;
  text = text.substr(0, length);
  if (std::string_view(data.szTip, strnlen(data.szTip, sizeof data.szTip)) == text) return false;
  std::memset(data.szTip, ' ', sizeof data.szTip);
  std::memcpy(data.szTip, text.data(), length);
  data.szTip[length] = '\0';
  return true;
}
}  // namespace

void frmBandWidth::TrayOn() {
  // The window must exist on the screen, with its handle, before the icon names it.
  form_->Show();
  platform_.ui.DoEvents();
  NotifyData.cbSize = kNotifyRecordSize;
  NotifyData.hWnd = form_->Handle();
  NotifyData.uID = kTrayIconId;
  NotifyData.uFlags = NotifyIconData::kMessage | NotifyIconData::kIcon | NotifyIconData::kTip;
  NotifyData.uCallbackMessage = tray_event::kMouseMove;
  NotifyData.hIcon = platform_.notifyIcon.ProgramIcon();
  PutTip(NotifyData, kProductName);
  platform_.notifyIcon.ShellNotifyIcon(NotifyIcon::kAdd, NotifyData);
}

void frmBandWidth::UpdateTrayTip(const SampleResult& sample, std::optional<uint64_t> today) {
  const TrayTipFigures figures{sample.receivedAmount, sample.sentAmount, today};
  // An idle line changes nothing, tick after tick: nothing is formatted then.
  if (figures == tipFigures_) return;
  tipFigures_ = figures;
  if (!PutTip(NotifyData, TrayTipText(figures, platform_.locale.DecimalSeparator()))) return;
  NotifyIconData change = NotifyData;
  change.uFlags = NotifyIconData::kTip;
  platform_.notifyIcon.ShellNotifyIcon(NotifyIcon::kModify, change);
}

void frmBandWidth::TrayOff() {
  platform_.notifyIcon.ShellNotifyIcon(NotifyIcon::kDelete, NotifyData);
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
