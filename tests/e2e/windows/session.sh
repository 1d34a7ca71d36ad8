#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end of the user's log-on under Wine (wineboot --end-session asks every window, as Windows
# does at log-off and shut-down): the real program saves its settings, takes its icon out of the
# tray and ends, also while its window is hidden in the tray.
source "$(dirname "$0")/common.bash"

desktop_start
lintrel_start
wait_until 10 tray_has_icon || fail "no icon in the tray"

note "hidden in the tray, the window's place is that of the shown window"
xdotool windowmove "$(xdotool search --name "^$MONITOR\$" | first_lines 1)" 240 160
left_moved() { [ "$(info_of "$MONITOR" left)" != 0 ]; }
wait_until 5 left_moved || fail "the window did not move"
left=$(info_of "$MONITOR" left)
top=$(info_of "$MONITOR" top)
driver syscommand "$MONITOR" minimize
driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
rm -f "$SETTINGS"

note "the log-on ends: settings saved, icon gone, program ended"
timeout 60 "$WINE_RUN" wineboot --end-session >"$SCRATCH/wineboot.log" 2>&1 || true
wait_until 20 lintrel_ended || fail "the program outlived the end of the session"
[ -f "$SETTINGS" ] || fail "no settings written at the end of the session"
[ "$(setting BWLeft),$(setting BWTop)" = "$((left * 15)),$((top * 15))" ] ||
  fail "saved place $(setting BWLeft),$(setting BWTop), wanted $((left * 15)),$((top * 15))"
wait_until 10 tray_is_empty || fail "the icon stayed in the tray"

echo "PASS"
