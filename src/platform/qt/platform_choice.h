// SPDX-License-Identifier: MIT
#pragma once

namespace lintrel::qt {

// Which of Qt's platforms the program runs on, chosen before the toolkit starts (through
// QT_QPA_PLATFORM, which the user's own setting overrides):
// - outside a Wayland session, X11;
// - in a Wayland session of GNOME or KDE Plasma, X11 through their XWayland where it runs: their
//   XWayland keeps a window at the place it asks for, above other windows and translucent, none
//   of which Wayland lets a client ask for;
// - in any other Wayland session (sway and the other wlroots compositors, whose XWayland keeps
//   none of those and enlarges the window's 1x pixels on a scaled output), or without an X
//   server, native Wayland.
void ChoosePlatform();

// Whether the toolkit runs on native Wayland, where the compositor alone places windows and
// decides their stacking: nothing asks it for either, and the place a window was given stands
// for where it is.
bool OnWayland();

// Says once on standard error what native Wayland costs the window and what the user can do.
void TellOfWaylandLimits();

}  // namespace lintrel::qt
