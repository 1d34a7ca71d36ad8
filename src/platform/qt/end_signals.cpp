// SPDX-License-Identifier: MIT
#include "platform/qt/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace lintrel::qt {

namespace {

// Each ends the session the same way: none may end the program without saving.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

int pipeEnds[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  // Nothing else is safe in a signal handler; a full pipe already holds a pending end.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    // The program still runs, but what ends the session would lose its settings: say so.
    std::fprintf(stderr,
                 "lintrel: no pipe for the end signals (%s): SIGTERM, SIGHUP and SIGINT will end "
                 "the program without saving its settings\n",
                 std::strerror(errno));
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    onEnd_();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int end : kEndSignals) sigaction(end, &action, nullptr);
}

EndSignals::~EndSignals() {
  if (!notifier_) return;
  for (const int end : kEndSignals) signal(end, SIG_DFL);
  notifier_.reset();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

}  // namespace lintrel::qt
