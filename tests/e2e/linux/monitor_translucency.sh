#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's translucency: with its box ticked the monitor window turns translucent
# (alpha 120 of 255) while another program's window has the input, opaque again once it has the
# input itself, and it stays above the other window all the while. A click on the box saves the
# settings, and so does a click on the box's caption.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 label_text "Received: " || fail "the figures never filled"

readonly translucent=$((120 * 0xffffffff / 255))
opacity() { window_property "$MONITOR" _NET_WM_WINDOW_OPACITY; }
is_translucent() { [ "$(opacity)" = "$translucent" ]; }
# Qt writes full opacity as the largest value, or no value at all for a window never translucent.
is_opaque() { [ -z "$(opacity)" ] || [ "$(opacity)" = 4294967295 ]; }
box_checked() {
  read_window |
    awk -F '\t' '$2 == "check box" && $4 ~ /(^|,)checked(,|$)/ { found = 1 } END { exit !found }'
}
# Clicks at a place of the client area given in twips, as the layout gives it.
click_at_twips() {
  local x y
  read -r x y _ <<<"$(client_geometry "$MONITOR")"
  xdotool mousemove --sync $((x + $1 / 15)) $((y + $2 / 15)) click 1
}

xdotool windowactivate --sync "$MONITOR"
# chkTransparent: 3390, 90, 195, 165; its middle.
click_at_twips $((3390 + 195 / 2)) $((90 + 165 / 2))
wait_until 5 box_checked || fail "a click on the box did not tick it"
wait_until 5 output_is True setting Transparent || fail "the ticked box was not saved"
sleep 1.5
is_opaque || fail "translucent while it has the input: $(opacity)"

other_window_start
wait_until 2 is_translucent || fail "not translucent while another window has the input: $(opacity)"
stacked_above "$MONITOR" "$OTHER" || fail "the other program's window covers the translucent window"
note "translucent at alpha 120 behind another program's input, still above it"

xdotool windowactivate --sync "$MONITOR"
wait_until 2 is_opaque || fail "not opaque again once it has the input: $(opacity)"
screenshot "$MONITOR" linux-monitor-translucency-box

# lblAuto: 3330, 60, 1305, 285; its caption stands at the right end, clear of the box.
rm "$(settings_file)"
click_at_twips $((3330 + 1305 - 150)) $((60 + 285 / 2))
wait_until 5 test -e "$(settings_file)" || fail "a click on the caption saved nothing"
[ "$(setting Transparent)" = True ] || fail "saved translucency $(setting Transparent)"

echo "PASS: translucency follows the input"
