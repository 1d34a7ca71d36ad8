#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a GNOME Wayland session: mutter headless with its XWayland, as a user of it
# runs it. The program chooses XWayland there, where mutter keeps its promises: the window comes
# up at its saved place, above other windows, with nothing on standard error; forced onto native
# Wayland it says once what that costs.
source "$(dirname "$0")/lib.sh"
for tool in mutter Xwayland setpriv dbus-daemon xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
SESSION_ENV=(WAYLAND_DISPLAY=mutter-0 XDG_CURRENT_DESKTOP=GNOME)
user_session_start
(as_user mutter --headless --wayland --virtual-monitor 1280x800 --wayland-display mutter-0 \
  >"$E2E_HOME/mutter.log" 2>&1) &
track_pid $!
# mutter names its XWayland's display in its log, and leaves the key for it in the session.
x_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$E2E_HOME/mutter.log"; }
wait_until 30 has_output x_display || fail "mutter did not start: $(tail -5 "$E2E_HOME/mutter.log")"
# This script reads the windows there too.
export DISPLAY XAUTHORITY
DISPLAY=$(x_display)
XAUTHORITY=$(ls "$E2E_HOME"/.mutter-Xwaylandauth.* | first_lines 1)
SESSION_ENV+=("DISPLAY=$DISPLAY" "XAUTHORITY=$XAUTHORITY")

user_settings 4500 3000 # 300, 200 pixels
(as_user "$USER_LINTREL" >"$E2E_HOME/lintrel.log" 2>&1) &
LINTREL_PID=$!
track_pid "$LINTREL_PID"
wait_until 20 has_output monitor_window || fail "no window on mutter's XWayland: $(cat "$E2E_HOME/lintrel.log")"
MONITOR=$(monitor_window)
frame_at() { [ "$(frame_geometry "$MONITOR" | awk '{print $1, $2}')" = "$1" ]; }
wait_until 10 frame_at "300 200" || fail "the frame stands at $(frame_geometry "$MONITOR")"
window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
  fail "the window is not kept above: $(window_property "$MONITOR" _NET_WM_STATE)"
note "on mutter (XWayland): the frame at 300, 200, kept above, class $(window_property "$MONITOR" WM_CLASS)"
sleep 2 # the figures of the first ticks, for the picture alone
import -window "$MONITOR" "$SHOTS/mutter-monitor.png" 2>/dev/null || note "no picture"
kill "$LINTREL_PID"
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "the program did not end"
[ ! -s "$E2E_HOME/lintrel.log" ] || fail "the program wrote: $(cat "$E2E_HOME/lintrel.log")"

# The user's own choice of native Wayland: the compositor's rules, said once.
start_native_and_wait_for_notice
sleep 1 # anything the toolkit would add
[ "$(wc -l <"$E2E_HOME/lintrel.log")" -eq 2 ] ||
  fail "standard error holds more than the notice: $(cat "$E2E_HOME/lintrel.log")"
note "on mutter (native Wayland, chosen by the user): the notice alone"
echo "PASS: mutter"
