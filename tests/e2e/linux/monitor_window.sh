#!/usr/bin/env bash
# The real program's monitor window on an X desktop: its caption, its interface list against the
# system's interfaces, its size, its place above other programs' windows, and a second copy that
# ends at once without a window of its own.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor

caption=$(window_property "$MONITOR" _NET_WM_NAME)
[ "$caption" = '"Quen Lintrel"' ] || fail "caption is $caption"

window_property "$MONITOR" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window carries no 32 x 32 icon"

# The layout's client area is 5055 x 1500 twips; the desktop has 96 dots per inch, 15 twips a pixel.
read -r _ _ width height <<<"$(client_geometry "$MONITOR")"
[ "$width x $height" = "337 x 100" ] || fail "client area is $width x $height pixels"

# "All Interfaces", then each interface's description with one blank, cut before a NUL.
expected=$("$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
print("All Interfaces")
for record in json.load(sys.stdin):
    print((record["InterfaceDescription"] + " ").split("\0")[0])')
[ "$(echo "$expected" | wc -l)" -ge 2 ] || fail "the system shows no interface"
wait_until 10 has_output list_entries || fail "the window shows no list"
entries=$(list_entries)
[ "$entries" = "$expected" ] || fail "list holds:
$entries
expected:
$expected"
note "the list holds All Interfaces and $(($(echo "$expected" | wc -l) - 1)) interfaces"

wait_until 10 label_text "Received: " || fail "the figures never filled"
screenshot "$MONITOR" linux-monitor

# Topmost: above another program's window, even while that one has the input.
window_property "$MONITOR" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept above"
other_window_start
[ "$(active_window)" = "$OTHER" ] || fail "the other program's window did not get the input"
stacked_above "$MONITOR" "$OTHER" || fail "the other program's window covers the monitor window"

# A second copy: it ends by itself, successfully, leaving one window and one tray icon.
status=0
timeout 20 "$LINTREL" >>"$E2E_HOME/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
windows=$(xdotool search --name '^Quen Lintrel$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows monitor windows after a second start"
icons=$(tray_icons | wc -l)
[ "$icons" -eq 1 ] || fail "$icons tray icons after a second start"
kill -0 "$LINTREL_PID" || fail "the first copy is gone"

echo "PASS: monitor window"
