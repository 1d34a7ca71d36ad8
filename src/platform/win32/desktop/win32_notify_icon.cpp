// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/desktop.h"
#include "platform/win32/desktop/program_icon.h"
#include "platform/win32/desktop/windows_api.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel {

namespace {

// The icon record is always handed over in its first, narrow form: the fields up to the
// 64-character tip, nothing of the later versions.
constexpr DWORD kFirstFormSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(offsetof(NOTIFYICONDATAA, szTip) + 64 == kFirstFormSize);
#ifndef _WIN64
static_assert(kFirstFormSize == 88);
#endif

constexpr wchar_t kListenerClass[] = L"LintrelTrayListener";

// The core's tip is UTF-8 up to its NUL; the narrow record holds the ANSI code page's, in the
// 64 characters of the first form (the headers' field is the later forms' 128). A tip that grows
// past them there keeps its first 63 bytes.
void CopyTip(const NotifyIconData& data, NOTIFYICONDATAA& record) {
  static_assert(sizeof data.szTip == 64 && sizeof record.szTip >= 64);
  const std::wstring wide = win32::Widen(std::string(data.szTip, strnlen(data.szTip, 64)));
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, nullptr);
  std::memcpy(record.szTip, ansi.data(), std::min<size_t>(ansi.size(), 63));
  // The shell must find the tip's end inside the field.
  record.szTip[std::min<size_t>(ansi.size(), 63)] = '\0';
}

NOTIFYICONDATAA ToSystemRecord(const NotifyIconData& data) {
  NOTIFYICONDATAA record{};
  record.cbSize = kFirstFormSize;
  record.hWnd = reinterpret_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = reinterpret_cast<HICON>(data.hIcon);
  CopyTip(data, record);
  return record;
}

// Windows broadcasts "TaskbarCreated" to every top-level window when the taskbar comes (back):
// after Explorer restarts, or when the program started before the taskbar at log-on. The
// shell has forgotten every icon then; each one this program added is added again, or a window
// hidden in the tray could never come back.
class Win32NotifyIcon : public NotifyIcon {
 public:
  Win32NotifyIcon() : taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {
    CreateListener();
  }
  Win32NotifyIcon(const Win32NotifyIcon&) = delete;
  Win32NotifyIcon& operator=(const Win32NotifyIcon&) = delete;
  ~Win32NotifyIcon() override {
    if (listener_) {
      SetWindowLongPtrW(listener_, GWLP_USERDATA, 0);
      DestroyWindow(listener_);
    }
  }

  bool ShellNotifyIcon(uint32_t message, const NotifyIconData& data) override {
    NOTIFYICONDATAA record = ToSystemRecord(data);
    const auto key = std::make_pair(record.hWnd, record.uID);
    // An icon that the shell refuses now (no taskbar yet) is still remembered for its return,
    // with the tip it was given last.
    if (message == kAdd) added_[key] = record;
    if (message == kDelete) added_.erase(key);
    if (message == kModify) {
      const auto known = added_.find(key);
      if (known != added_.end() && (record.uFlags & NIF_TIP))
        std::memcpy(known->second.szTip, record.szTip, sizeof record.szTip);
    }
    return Shell_NotifyIconA(message, &record) != FALSE;
  }

  bool Available() override { return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }

  uintptr_t ProgramIcon() override { return reinterpret_cast<uintptr_t>(icon_.Big()); }

 private:
  void CreateListener() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32NotifyIcon::ListenerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kListenerClass;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(windowClass.hInstance, kListenerClass, &existing) &&
        !RegisterClassExW(&windowClass)) {
      return;
    }
    // A hidden top-level window: message-only windows hear no broadcasts.
    listener_ = CreateWindowExW(WS_EX_TOOLWINDOW, kListenerClass, L"", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!listener_) return;
    SetWindowLongPtrW(listener_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A program run as administrator hears the shell's broadcast only when it lets it in.
    ChangeWindowMessageFilterEx(listener_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
  }

  static LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32NotifyIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message != 0 && message == self->taskbarCreated_) {
      self->AddAgain();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void AddAgain() {
    for (auto& [key, record] : added_) Shell_NotifyIconA(NIM_ADD, &record);
  }

  const UINT taskbarCreated_;
  const win32::ProgramIcon icon_;
  HWND listener_ = nullptr;
  std::map<std::pair<HWND, UINT>, NOTIFYICONDATAA> added_;
};

}  // namespace

std::unique_ptr<NotifyIcon> MakeDesktopNotifyIcon(Ui& /*ui*/) {
  return std::make_unique<Win32NotifyIcon>();
}

}  // namespace lintrel
