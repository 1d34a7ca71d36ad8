// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace lintrel::qt {

// SIGTERM and SIGHUP, as a log-out without a session manager sends them, and SIGINT, as Ctrl+C in
// the terminal that started the program sends it, turned into a call on the GUI thread: the
// signal handler only writes a byte to a pipe that the event loop watches. Without the pipe the
// signals keep their default, and a line on standard error says so.
class EndSignals {
 public:
  explicit EndSignals(std::function<void()> onEnd);
  ~EndSignals();

 private:
  std::function<void()> onEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lintrel::qt
