// SPDX-License-Identifier: MIT
#pragma once
#include <QtGlobal>
#include <exception>

namespace lintrel::qt {

// Handlers belong to the program's core. Nothing they throw may unwind through Qt's event loop,
// which does not survive it, and nothing may reach the user: say it on the log and go on.
template <typename Handler>
void CallHandler(const char* what, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    qWarning("lintrel: %s failed: %s", what, error.what());
  } catch (...) {
    qWarning("lintrel: %s failed", what);
  }
}

}  // namespace lintrel::qt
