#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a KDE Plasma Wayland session: KWin on a virtual output with its XWayland,
# as a user of it runs it. The program chooses XWayland there, where KWin keeps its promises, as
# KWin itself tells over its scripting: the frame comes up at its saved place, kept above
# another program's window, translucent while that window has the input, with nothing on
# standard error; forced onto native Wayland it says once what that costs.
source "$(dirname "$0")/lib.sh"
for tool in kwin_wayland setpriv dbus-daemon gdbus xhost xprop xwininfo xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
SESSION_ENV=(WAYLAND_DISPLAY=kwin-0 XDG_CURRENT_DESKTOP=KDE)
user_session_start

# Debian's kwin_wayland carries the file capability CAP_SYS_RESOURCE; where the bounding set
# lacks it (a container) the kernel refuses to run it at all. A copy without it runs anywhere.
install -m 755 "$(command -v kwin_wayland)" "$E2E_HOME/kwin_wayland"
# Its scripts' print() lines go to its log; pictures are for any caller of this session.
(as_user env QT_LOGGING_RULES=kwin_scripting.debug=true KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
  "$E2E_HOME/kwin_wayland" --virtual --xwayland --socket kwin-0 --width 1280 --height 800 \
  >"$E2E_HOME/kwin.log" 2>&1) &
KWIN_PID=$!
track_pid "$KWIN_PID"
# KWin starts XWayland on a free display, which its command line names.
x_display() { ps -o args= --ppid "$KWIN_PID" | sed -n 's/^[^ ]*Xwayland \(:[0-9]*\) .*/\1/p'; }
wait_until 30 has_output x_display || fail "KWin did not start XWayland: $(tail -5 "$E2E_HOME/kwin.log")"
export DISPLAY
DISPLAY=$(x_display)
SESSION_ENV+=("DISPLAY=$DISPLAY")
# KWin's XWayland lets in its own user alone; that user lets this script read the windows too.
wait_until 30 as_user xhost +si:localuser:root || fail "KWin's XWayland took no clients"
wait_until 30 wm_running || fail "KWin does not manage XWayland's windows"

# What KWin knows of the program's window and the other program's (xmessage), as its scripting
# tells it: "frame-left frame-top width height keep-above opacity active stacked-above-other".
kwin_view() {
  # A name of its own for each script (this runs in subshells, which keep no count).
  local name
  name="lintrel-query-$(date +%s%N)"
  cat >"$E2E_HOME/$name.js" <<JS
var mine = null, other = null;
workspace.clientList().forEach(function (client) {
  if (client.caption === "Quen Lintrel") mine = client;
  if (client.resourceClass == "xmessage") other = client;
});
if (mine) {
  var frame = mine.frameGeometry;
  print("$name", frame.x, frame.y, frame.width, frame.height, mine.keepAbove,
        mine.opacity.toFixed(3), mine.active,
        other ? mine.stackingOrder > other.stackingOrder : "none");
}
JS
  chmod 644 "$E2E_HOME/$name.js"
  kwin_scripting loadScript "$E2E_HOME/$name.js" "$name"
  kwin_scripting start
  wait_until 2 grep -F "js: $name " "$E2E_HOME/kwin.log" || true
  kwin_scripting unloadScript "$name"
  sed -n "s/^js: $name //p" "$E2E_HOME/kwin.log"
}
# A call to KWin's scripting, in a subshell of its own since the user's program takes its place.
kwin_scripting() {
  (as_user gdbus call --session -d org.kde.KWin -o /Scripting -m "org.kde.kwin.Scripting.$1" "${@:2}") \
    >/dev/null
}
kwin_view_is() { [ "$(kwin_view)" = "$1" ]; }
# What KWin said of scripts that did not run, for a failure's message.
script_errors() { grep -F 'kwin_scripting:' "$E2E_HOME/kwin.log" | tail -3; }

# A place saved at 300, 200 pixels, translucent while another window has the input.
user_settings 4500 3000 True
(as_user "$USER_LINTREL" >"$E2E_HOME/lintrel.log" 2>&1) &
LINTREL_PID=$!
track_pid "$LINTREL_PID"
wait_until 20 has_output monitor_window || fail "no window on KWin's XWayland: $(cat "$E2E_HOME/lintrel.log")"
MONITOR=$(monitor_window)
frame_at() { [ "$(frame_geometry "$MONITOR" | awk '{print $1, $2}')" = "$1" ]; }
wait_until 10 frame_at "300 200" || fail "the frame stands at $(frame_geometry "$MONITOR")"
read -r _ _ width height <<<"$(frame_geometry "$MONITOR")"
wait_until 10 kwin_view_is "300 200 $width $height true 1.000 true none" ||
  fail "KWin holds the window as: $(kwin_view) $(script_errors)"
window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
  fail "the window is not kept above: $(window_property "$MONITOR" _NET_WM_STATE)"
note "on KWin (XWayland): the frame ${width}x$height at 300, 200, kept above, opaque with the input"
sleep 2 # the figures of the first ticks, for the picture alone
as_user /usr/bin/python3 - 300 200 "$width" "$height" <"$LINTREL_SOURCE/tests/e2e/linux/kwin_shot.py" |
  convert ppm:- "$SHOTS/kwin-monitor.png" || note "no picture"

# Another program's window takes the input: the window stays above it and turns translucent at
# alpha 120 of 255.
(as_user xmessage -geometry 300x200+200+150 "Another program" >/dev/null 2>&1) &
track_pid $!
other_window() { xdotool search --onlyvisible --class xmessage 2>/dev/null | first_lines 1; }
wait_until 30 has_output other_window || fail "the other program's window did not appear"
xdotool windowactivate "$(other_window)"
translucent=$(awk 'BEGIN { printf "%.3f", 120 / 255 }')
wait_until 10 kwin_view_is "300 200 $width $height true $translucent false true" ||
  fail "with the other window active KWin holds the window as: $(kwin_view) $(script_errors)"
note "behind the other program's input: translucent ($translucent), still above it"

kill "$LINTREL_PID"
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "the program did not end"
[ ! -s "$E2E_HOME/lintrel.log" ] || fail "the program wrote: $(cat "$E2E_HOME/lintrel.log")"

# The user's own choice of native Wayland: KWin's rules, said once.
start_native_and_wait_for_notice
wait_until 10 has_output kwin_view || fail "KWin shows no native window"
read -r x y _ _ above _ <<<"$(kwin_view)"
[ "$(wc -l <"$E2E_HOME/lintrel.log")" -eq 2 ] ||
  fail "standard error holds more than the notice: $(cat "$E2E_HOME/lintrel.log")"
note "on KWin (native Wayland, chosen by the user): the notice alone; KWin put the frame at $x, $y, kept above $above"
echo "PASS: kwin"
