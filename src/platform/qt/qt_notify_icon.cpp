// SPDX-License-Identifier: MIT
#include "platform/qt/qt_notify_icon.h"

#include <cstring>

#include "platform/qt/qt_form.h"
#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

namespace {

constexpr uint32_t kWmMouseMove = 0x200;
constexpr int kWmLButtonUp = 0x202, kWmLButtonDblClk = 0x203, kWmRButtonUp = 0x205;

// The tip ends at its first NUL, or at the end of its field when it holds none.
QString TipText(const NotifyIconData& data) {
  const size_t length = strnlen(data.szTip, sizeof data.szTip);
  return QString::fromUtf8(data.szTip, static_cast<qsizetype>(length));
}

// The Windows mouse message that stands for a Qt activation; 0 for none.
int EventNumber(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return kWmLButtonUp;
    case QSystemTrayIcon::DoubleClick:
      return kWmLButtonDblClk;
    case QSystemTrayIcon::Context:
      return kWmRButtonUp;
    default:
      return 0;
  }
}

}  // namespace

QtNotifyIcon::QtNotifyIcon(QtUi& ui) : ui_(ui) {}

QtNotifyIcon::~QtNotifyIcon() = default;

bool QtNotifyIcon::ShellNotifyIcon(uint32_t message, const NotifyIconData& data) {
  if (message == kAdd) return Add(data);
  if (message == kDelete) return Delete(data);
  return false;
}

// As Shell_NotifyIcon: one icon per window and id, and only icons the program has.
bool QtNotifyIcon::Add(const NotifyIconData& data) {
  const auto key = std::make_pair(data.hWnd, data.uID);
  if (icons_.count(key)) return false;
  if ((data.uFlags & NotifyIconData::kIcon) && data.hIcon != ProgramIcon()) return false;

  auto icon = std::make_unique<QSystemTrayIcon>();
  if (data.uFlags & NotifyIconData::kIcon) icon->setIcon(ui_.ProgramIcon());
  if (data.uFlags & NotifyIconData::kTip) icon->setToolTip(TipText(data));
  if ((data.uFlags & NotifyIconData::kMessage) && data.uCallbackMessage == kWmMouseMove) {
    // Queued, as Windows posts the callback: the handler may open a menu or end the program,
    // which must not happen inside the tray's own mouse handling.
    QObject::connect(
        icon.get(), &QSystemTrayIcon::activated, icon.get(),
        [this, window = data.hWnd](QSystemTrayIcon::ActivationReason reason) {
          Deliver(window, reason);
        },
        Qt::QueuedConnection);
  }
  // Shown now if the desktop has a tray, else as soon as one appears.
  icon->show();
  icons_.emplace(key, std::move(icon));
  return true;
}

bool QtNotifyIcon::Delete(const NotifyIconData& data) {
  const auto found = icons_.find(std::make_pair(data.hWnd, data.uID));
  if (found == icons_.end()) return false;
  found->second->hide();
  icons_.erase(found);
  return true;
}

void QtNotifyIcon::Deliver(WindowHandle window, QSystemTrayIcon::ActivationReason reason) {
  const int number = EventNumber(reason);
  QtForm* form = ui_.FindForm(window);
  if (number == 0 || !form) return;
  form->DeliverMouseMove(0, 0, static_cast<float>(number * ui_.TwipsPerPixelX()), 0);
}

bool QtNotifyIcon::Available() {
  ui_.Application();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

// The program has one icon; its handle is the address of the one QIcon that holds it.
uintptr_t QtNotifyIcon::ProgramIcon() { return reinterpret_cast<uintptr_t>(&ui_.ProgramIcon()); }

}  // namespace lintrel::qt
