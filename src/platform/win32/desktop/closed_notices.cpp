// SPDX-License-Identifier: MIT
#include "platform/win32/desktop/closed_notices.h"

#include <iterator>

namespace lintrel::win32 {

namespace {

constexpr wchar_t kNoticeClass[] = L"LintrelClosedNotices";
constexpr UINT kNotice = WM_APP + 1;

}  // namespace

ClosedNotices::ClosedNotices() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &ClosedNotices::WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kNoticeClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when a second object registers again
  window_ = CreateWindowExW(0, kNoticeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ClosedNotices::~ClosedNotices() {
  if (window_) DestroyWindow(window_);
}

void ClosedNotices::Post(const Form& form, FormEvents& events) {
  const uint32_t ticket = nextTicket_++;
  pending_[ticket] = {&form, &events};
  if (!window_ || !PostMessageW(window_, kNotice, ticket, 0)) pending_.erase(ticket);
}

void ClosedNotices::Cancel(const Form& form) {
  for (auto each = pending_.begin(); each != pending_.end();) {
    each = each->second.form == &form ? pending_.erase(each) : std::next(each);
  }
}

LRESULT CALLBACK ClosedNotices::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* notices = reinterpret_cast<ClosedNotices*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != kNotice || !notices) return DefWindowProcW(window, message, wParam, lParam);
  notices->Deliver(static_cast<uint32_t>(wParam));
  return 0;
}

// No exception may unwind through the system's message dispatch.
void ClosedNotices::Deliver(uint32_t ticket) {
  const auto found = pending_.find(ticket);
  if (found == pending_.end()) return;
  FormEvents* events = found->second.events;
  pending_.erase(found);
  try {
    events->OnClosed();
  } catch (...) {
  }
}

}  // namespace lintrel::win32
