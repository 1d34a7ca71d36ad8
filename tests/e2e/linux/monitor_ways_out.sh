#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing the user changed is lost, however the program ends: the place once a drag has ended,
# the entry as it is chosen and the box as it is ticked are in the settings file at once, so a
# kill -9 a second after the last change loses nothing, and neither does an X server that goes
# away under the program (which then ends by itself, without a crash).
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 label_text "Received: " || fail "the figures never filled"

box_checked() {
  read_window |
    awk -F '\t' '$2 == "check box" && $4 ~ /(^|,)checked(,|$)/ { found = 1 } END { exit !found }'
}
box_unchecked() { ! box_checked; }
# The box: chkTransparent at 3390, 90, 195, 165 twips; its middle.
click_box() {
  local x y
  read -r x y _ <<<"$(client_geometry "$MONITOR")"
  xdotool mousemove --sync $((x + (3390 + 195 / 2) / 15)) $((y + (90 + 165 / 2) / 15)) click 1
}
ended() { ! kill -0 "$LINTREL_PID" 2>/dev/null; }
status_of_program() {
  local status=0
  wait "$LINTREL_PID" || status=$?
  echo "$status"
}

# The drag alone writes once, after the window stands still, with the place it stands at.
drag_window "$MONITOR" 150 90
read -r left top _ <<<"$(frame_geometry "$MONITOR")"
wait_until 5 saved_place_is "$left" "$top" || fail "the drag to $left $top was not saved"
note "a drag is saved when it ends: $(setting BWLeft), $(setting BWTop)"

choose_entry 1
wait_until 5 output_is 1 setting ConnectionIndex || fail "the chosen entry was not saved"
xdotool windowactivate --sync "$MONITOR"
click_box
wait_until 5 box_checked || fail "a click on the box did not tick it"
# A second after the last change, with no chance to save anything on the way out.
sleep 1
kill -9 "$LINTREL_PID"
wait_until 10 ended || fail "kill -9 did not end the program"
saved_place_is "$left" "$top" || fail "after kill -9: place $(setting BWLeft), $(setting BWTop)"
[ "$(setting ConnectionIndex)" = 1 ] || fail "after kill -9: entry $(setting ConnectionIndex)"
[ "$(setting Transparent)" = True ] || fail "after kill -9: translucency $(setting Transparent)"
note "kill -9 a second after the changes: place, entry and box kept"

lintrel_start
wait_for_monitor
wait_until 5 output_is "$left $top" eval 'frame_geometry "$MONITOR" | cut -d" " -f1,2' ||
  fail "the next start came up at $(frame_geometry "$MONITOR"), saved $left $top"
box_checked || fail "the next start has the box unticked"
xdotool windowactivate --sync "$MONITOR"
click_box
wait_until 5 box_unchecked || fail "a click on the box did not untick it"
wait_until 5 output_is False setting Transparent || fail "the unticked box was not saved"

# The X server goes: Qt ends the program (status 1) from its connection's error handler.
kill -9 "$XVFB_PID"
wait_until 20 ended || fail "the program outlived its X server"
status=$(status_of_program)
[ "$status" -eq 1 ] || fail "the program ended with status $status once the X server had gone"
grep -F "X11 connection broke" "$E2E_HOME/lintrel.log" >/dev/null ||
  fail "no word of the broken connection: $(cat "$E2E_HOME/lintrel.log")"
[ "$(setting Transparent)" = False ] || fail "after the X server went: $(setting Transparent)"
[ "$(setting ConnectionIndex)" = 1 ] || fail "after the X server went: $(setting ConnectionIndex)"
saved_place_is "$left" "$top" || fail "after the X server went: $(setting BWLeft), $(setting BWTop)"
note "the X server killed: the program ends with status 1, the settings as last changed"

echo "PASS: every way out keeps the settings"
