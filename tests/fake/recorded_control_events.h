// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/custom_control.h"

namespace lintrel::fake {

// What a custom control's window told its control, one line an event ("down 1 75,90": the
// button, then the place in twips), the timer's ticks counted apart. The window backends' tests
// read it to see that both backends raise the same events.
class RecordedControlEvents : public CustomControlEvents {
 public:
  using Log = std::vector<std::string>;

  void OnMouseMove(int button, int, float x, float y) override { Add("move", button, x, y); }
  void OnMouseDown(int button, int, float x, float y) override { Add("down", button, x, y); }
  void OnMouseUp(int button, int, float x, float y) override { Add("up", button, x, y); }
  void OnGotFocus() override { log.push_back("focus"); }
  void OnLostFocus() override { log.push_back("lost focus"); }
  void OnAccessKey() override { log.push_back("access key"); }
  void OnKeyDown(int keyCode) override { log.push_back("key " + std::to_string(keyCode)); }
  void OnTimer() override { ++ticks; }
  void OnResize() override { log.push_back("resize"); }

  Log log;
  int ticks = 0;

 private:
  void Add(const char* what, int button, float x, float y) {
    log.push_back(std::string(what) + " " + std::to_string(button) + " " +
                  std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
};

}  // namespace lintrel::fake
