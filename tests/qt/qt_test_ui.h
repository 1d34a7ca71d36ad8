// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_ui.h"
#include "platform/ui.h"

namespace lintrel::qt::test {

// The one Qt application of the test program, on the offscreen platform unless the environment
// chose another.
QtUi& TheUi();

// What a form's owner heard.
class HeardEvents : public FormEvents {
 public:
  void OnClick(const std::string& control) override { clicks.push_back(control); }
  void OnTimer(const std::string& timer) override { timers.push_back(timer); }
  void OnMenu(const std::string& item) override { menus.push_back(item); }
  bool OnQueryUnload(int unloadMode) override {
    closeRequests.push_back(unloadMode);
    return refuseClose;
  }
  void OnActivate() override { ++activations; }
  void OnContextMenu() override { ++contextMenus; }
  void OnMove() override { ++moves; }
  void OnShowRequest() override { ++showRequests; }
  void OnEscapeKey() override { ++escapes; }
  void OnClosed() override {
    ++closings;
    if (whenClosed) whenClosed();
  }

  std::vector<std::string> clicks, timers, menus;
  std::vector<int> closeRequests;
  bool refuseClose = true;
  int activations = 0, closings = 0, contextMenus = 0, moves = 0, showRequests = 0, escapes = 0;
  std::function<void()> whenClosed;
};

// The client area of a form and a control on it, as real widgets.
QWidget& ClientArea(Form& form);
QWidget& Control(Form& form, const std::string& name);
// The client area as it is drawn now, in device pixels.
QImage Drawn(Form& form);
// Waits, handling events, until the condition holds or a second has passed.
bool EventuallyTrue(const std::function<bool()>& condition);

}  // namespace lintrel::qt::test
