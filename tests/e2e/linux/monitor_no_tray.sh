#!/usr/bin/env bash
# The real program on a desktop without a tray: minimised, the monitor window stays in the task
# bar (the window manager keeps it, minimised) instead of hiding where nothing could bring it
# back; once a tray appears, the icon shows in it and a left click on it restores the window.
source "$(dirname "$0")/lib.sh"
desktop_start --no-tray
lintrel_start
wait_for_monitor

wm_state() { xprop -id "$MONITOR" WM_STATE | sed -n 's/.*window state: //p'; }
title_button "$MONITOR" minimise
wait_until 10 output_is Iconic wm_state ||
  fail "minimised without a tray, the window is $(wm_state)"
sleep 1
[ "$(wm_state)" = Iconic ] || fail "the minimised window did not stay in the task bar: $(wm_state)"

tray_start
wait_until 10 has_output tray_icons || fail "no icon in the tray that appeared"
sleep 0.5
click_window "$(tray_icons | first_lines 1)" 1
wait_until 10 output_is Normal wm_state ||
  fail "a left click on the icon left the window $(wm_state)"
window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
  fail "the restored window is no longer kept above"

echo "PASS: monitor window without a tray"
