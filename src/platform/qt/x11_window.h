// SPDX-License-Identifier: MIT
#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWindow>
#include <optional>

namespace lintrel::qt {

// What the X11 display itself says and does about a top-level window, where Qt's own account
// lags behind or goes wrong: Qt can believe a window stands where it does not, and then skips a
// move to the real place as a move to where the window already is. Places are in Qt's logical
// pixels. Each function does nothing and says so when the display is no X11 one.

// The outer frame the window manager drew around the window, and the window itself in it.
struct X11Frame {
  QRect frame;
  QMargins margins;  // from the frame's edges to the window's
};
std::optional<X11Frame> FrameOnX11(QWindow& window);

// Moves the window so that, framed with these margins, the frame's top-left corner lands at the
// point. Follows the gravity the window told its window manager (ICCCM): static, the window's own
// place; north-west, its frame's.
bool MoveFrameOnX11(QWindow& window, QPoint frameTopLeft, QMargins margins);

// Keeps the window above ordinary windows (the EWMH state _NET_WM_STATE_ABOVE), leaving Qt's
// stays-on-top flag alone: when that flag changes, Qt's X11 backend builds a new X window at the
// next show and puts it off its place. A mapped window asks the window manager; an unmapped one
// carries the state for the window manager to read when it maps it (Qt keeps states it did not
// set itself).
bool KeepAboveOnX11(QWindow& window, bool mapped);

}  // namespace lintrel::qt
