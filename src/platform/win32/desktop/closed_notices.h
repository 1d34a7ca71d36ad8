// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>

#include "platform/ui.h"
#include "platform/win32/desktop/windows_api.h"

namespace lintrel::win32 {

// Tells the owners of windows gone for good that they are, from a message of its own once the
// window's procedure has returned: an owner may then destroy the form in its handler.
class ClosedNotices {
 public:
  ClosedNotices();
  ClosedNotices(const ClosedNotices&) = delete;
  ClosedNotices& operator=(const ClosedNotices&) = delete;
  ~ClosedNotices();

  // events.OnClosed() soon, unless Cancel(form) comes first.
  void Post(const Form& form, FormEvents& events);
  // The form is going: nothing of it may be raised any more.
  void Cancel(const Form& form);

 private:
  struct Pending {
    const Form* form;
    FormEvents* events;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Deliver(uint32_t ticket);

  HWND window_ = nullptr;  // message-only
  uint32_t nextTicket_ = 0;
  std::map<uint32_t, Pending> pending_;
};

}  // namespace lintrel::win32
