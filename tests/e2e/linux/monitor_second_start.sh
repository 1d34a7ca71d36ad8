#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window no one can reach: hidden into the tray, and the tray gone. Starting the program again
# brings the running copy's window back, restored and in front, and the second start ends with
# status 0 at once.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 has_output tray_icons || fail "no icon in the tray"
first=$LINTREL_PID

hidden() { [ -z "$(monitor_window)" ]; }
shown() { MONITOR=$(monitor_window) && [ -n "$MONITOR" ]; }
# Another start while the window is hidden and no tray is left; its status in SECOND_STATUS.
start_again() {
  SECOND_STATUS=0
  timeout 20 "$LINTREL" >>"$E2E_HOME/second.log" 2>&1 || SECOND_STATUS=$?
}

title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"
kill "$TRAYER_PID"
wait_until 10 eval '! tray_owner' || fail "the tray did not go"

start_again
[ "$SECOND_STATUS" -eq 0 ] || fail "the second start ended with status $SECOND_STATUS"
wait_until 10 shown || fail "the second start did not bring the window back"
wait_until 5 output_is "$MONITOR" active_window || fail "the window came back behind others"
window_property "$MONITOR" _NET_WM_STATE | grep -v _NET_WM_STATE_HIDDEN >/dev/null ||
  fail "the window came back minimised"
kill -0 "$first" || fail "the first copy ended"
[ "$(pgrep -c -x lintrel -u "$(id -u)" -P $$)" -eq 1 ] || fail "two copies run"
note "hidden with no tray: a second start shows the window and ends with status 0"

# Shown already but behind another program's window: brought to the front.
other_window_start
start_again
[ "$SECOND_STATUS" -eq 0 ] || fail "the third start ended with status $SECOND_STATUS"
wait_until 5 output_is "$MONITOR" active_window || fail "a start left the window behind another"
note "behind another window: a start brings it to the front"

echo "PASS: a second start brings the running copy's window back"
