#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under Wine, started again while it runs: the running copy's window comes back
# from the tray, restored and in front, even with the tray gone, and the second start ends at
# once with status 0; one window is left. The information window opens beside the monitor
# window, seen whole and clear of it, not at the system's default place under it.
source "$(dirname "$0")/common.bash"

desktop_start
lintrel_start
wait_until 10 tray_has_icon || fail "no icon in the tray"

# Another start of the scratch copy; its status in SECOND_STATUS.
start_again() {
  SECOND_STATUS=0
  (cd "$APP_DIR" && timeout 60 "$WINE_RUN" "$APP_DIR/Lintrel.exe") >>"$SCRATCH/second.log" 2>&1 ||
    SECOND_STATUS=$?
}

note "hidden into the tray, and the tray gone: a second start brings the window back"
driver syscommand "$MONITOR" minimize
driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
# trayer, the desktop's last program.
stop_pids "${_desktop[2]}"
start_again
[ "$SECOND_STATUS" -eq 0 ] || fail "the second start ended with status $SECOND_STATUS"
driver wait "$MONITOR" 10 visible >/dev/null || fail "the second start did not show the window"
driver wait "$MONITOR" 10 normal >/dev/null || fail "the window came back minimised"
driver wait "$MONITOR" 10 foreground >/dev/null || fail "the window came back behind others"
lintrel_running || fail "the first copy ended"
[ "$(driver count "$MONITOR")" = 1 ] || fail "$(driver count "$MONITOR") monitor windows"

note "the information window opens beside the monitor window, clear of it and on the screen"
driver click "$MONITOR" Button i
driver wait "$INFO" 10 visible >/dev/null || fail "the i button showed no information window"
read -r m_left m_top m_right m_bottom <<<"$(frame_box "$MONITOR")"
read -r i_left i_top i_right i_bottom <<<"$(frame_box "$INFO")"
note "monitor $m_left,$m_top-$m_right,$m_bottom; information $i_left,$i_top-$i_right,$i_bottom"
((i_left >= m_right || i_right <= m_left || i_top >= m_bottom || i_bottom <= m_top)) ||
  fail "the information window overlaps the monitor window"
((i_left >= 0 && i_top >= 0 && i_right <= 1024 && i_bottom <= 768)) ||
  fail "the information window is not all on the screen"

echo "PASS"
