#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a desktop without a tray: minimised or closed, the monitor window stays in
# the task bar (the window manager keeps it, minimised) instead of hiding where nothing could
# bring it back, and a right click on the window opens the tray's menu, so that the program can
# always be ended by hand: Exit asks first, Cancel keeps it, OK ends it. Once a tray appears, the
# icon shows in it, a left click on it restores the window, and the window's own right click
# opens nothing; when the tray goes again, the close box keeps to the task bar and the right
# click opens the menu again.
source "$(dirname "$0")/lib.sh"
desktop_start --no-tray
lintrel_start
wait_for_monitor

wm_state() { xprop -id "$MONITOR" WM_STATE | sed -n 's/.*window state: //p'; }
# Qt gives a window that was made topmost a new X window when it is shown again: look it up anew.
hidden() { [ -z "$(monitor_window)" ]; }
shown() { MONITOR=$(monitor_window) && [ -n "$MONITOR" ]; }
# Qt's menus are not in the accessibility tree while they are open: a menu is the program's one
# other window, besides the tray icon's.
menu_window() {
  local others
  others=$(printf '%d\n' "$MONITOR" $(tray_icons))
  xdotool search --onlyvisible --class '^lintrel$' | grep -v -x -F "$others" | first_lines 1
}
question_window() { xdotool search --onlyvisible --name '^Lintrel$' | first_lines 1; }
open_window_menu() {
  click_window "$MONITOR" 3
  wait_until 10 has_output menu_window || fail "a right click on the window opened no menu"
}
# Exit in the window's menu (its access key E), and the question answered with a key: Escape for
# Cancel, Return for OK.
answer_exit_question() {
  open_window_menu
  xdotool key e
  wait_until 10 has_output question_window || fail "Exit asked nothing"
  read_window | grep -F $'\tDo you really want to close this application?\t' >/dev/null ||
    fail "the exit question reads otherwise"
  xdotool windowactivate --sync "$(question_window)" key "$1"
}
restore_from_task_bar() {
  xdotool windowactivate "$MONITOR"
  wait_until 10 output_is Normal wm_state || fail "the task bar did not restore the window"
  sleep 0.5 # the program hears of the restore a moment after the window manager shows it
}

title_button "$MONITOR" minimise
wait_until 10 output_is Iconic wm_state ||
  fail "minimised without a tray, the window is $(wm_state)"
sleep 1
[ "$(wm_state)" = Iconic ] || fail "the minimised window did not stay in the task bar: $(wm_state)"
restore_from_task_bar
note "minimised without a tray: in the task bar"

open_window_menu
screenshot "$(menu_window)" linux-monitor-window-menu
xdotool key r
wait_until 10 no_output menu_window || fail "Restore left the menu open"
[ "$(wm_state)" = Normal ] || fail "Restore left the window $(wm_state)"
answer_exit_question Escape
sleep 1
kill -0 "$LINTREL_PID" || fail "Cancel ended the program"
note "without a tray the window's right click opens Restore and Exit; Cancel keeps it running"

tray_start
tray_pid=${_started_pids[-1]}
wait_until 10 has_output tray_icons || fail "no icon in the tray that appeared"
title_button "$MONITOR" minimise
wait_until 10 hidden || fail "minimised beside a tray, the window did not hide"
sleep 0.5
click_window "$(tray_icons | first_lines 1)" 1
wait_until 10 shown || fail "a left click on the icon did not bring the window back"
wait_until 10 output_is Normal wm_state ||
  fail "a left click on the icon left the window $(wm_state)"
kept_above() { window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null; }
wait_until 10 kept_above || fail "the restored window is no longer kept above"
click_window "$MONITOR" 3
sleep 1
[ -z "$(menu_window)" ] || fail "beside a tray the window's right click opened a menu"
note "once a tray appears, its icon restores the window, and the window's right click opens nothing"

kill "$tray_pid"
tray_gone() { ! tray_owner >/dev/null; }
wait_until 10 tray_gone || fail "the tray did not go away"
title_button "$MONITOR" close
wait_until 10 output_is Iconic wm_state || fail "closed without a tray, the window is $(wm_state)"
kill -0 "$LINTREL_PID" || fail "the close box ended the program"
restore_from_task_bar
note "closed once the tray went: in the task bar, still running"
answer_exit_question Return
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "OK did not end the program"
status=0
wait "$LINTREL_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
note "when the tray goes, the window's menu comes back, and its Exit ends the program"

echo "PASS: monitor window without a tray"
