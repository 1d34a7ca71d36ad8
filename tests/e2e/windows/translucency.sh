#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Translucency and topmost placement of the real program under Wine: with the box ticked the
# window turns translucent (alpha 120) soon after another window comes to the front, and opaque
# again once it is in front itself or the box is unticked; all along it stays above the other
# window. The alpha is read back from the system and from the X window's opacity.
source "$(dirname "$0")/common.bash"

desktop_start
lintrel_start
monitor=$(xdotool search --name "^$MONITOR\$" | first_lines 1)
OTHER="Lintrel driver" # the caption of the driver's own window

# The X window's opacity, as Wine hands the layered alpha to the window manager.
x_opacity() {
  xprop -id "$monitor" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = //p'
}

other_in_front() {
  "$WINE_RUN" "$DRIVER" hold 30 >/dev/null 2>&1 &
  OTHER_PID=$!
  track "$OTHER_PID"
  driver wait "$OTHER" 10 visible >/dev/null || fail "the other window did not appear"
  bring_to_front "$OTHER"
}

other_gone() {
  kill "$OTHER_PID" 2>/dev/null || true
  driver wait "$OTHER" 10 gone >/dev/null || fail "the other window stayed"
}

note "the window starts opaque, and is in front"
[ "$(info_of "$MONITOR" layered)" = 0 ] || fail "the window starts layered"
# The window manager gives the new window the X focus; Wine on a loaded machine can miss making
# it the foreground window then, which is no concern of the program's.
bring_to_front "$MONITOR"
sleep 1.5 # a processed tick sees it in front

note "box ticked, another window in front: alpha 120 within two seconds"
driver click "$MONITOR" Button ""
other_in_front
driver wait "$MONITOR" 2 alpha=120 >/dev/null || fail "not translucent: $(driver info "$MONITOR")"
# Wine hands the alpha on to the X window a moment after the system holds it.
wait_until 2 output_is $((120 * 0x01010101)) x_opacity ||
  fail "the X window's opacity is '$(x_opacity)'"

note "the window stays above the window in front"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g')
other=$(xdotool search --name "^$OTHER\$" | first_lines 1)
above=$(echo "$stacking" | awk -v m="$(printf '0x%x' "$monitor")" -v o="$(printf '0x%x' "$other")" '
  {for (i = 1; i <= NF; i++) {if ($i == m) mi = i; if ($i == o) oi = i}} END {print (mi > oi)}')
[ "$above" = 1 ] || fail "the window is below the one in front: $stacking"

note "the monitor window in front again: opaque within two seconds"
bring_to_front "$MONITOR"
driver wait "$MONITOR" 2 opaque >/dev/null || fail "still translucent: $(driver info "$MONITOR")"
wait_until 2 no_output x_opacity || fail "the X window keeps an opacity of $(x_opacity)"
other_gone

note "box unticked while translucent: opaque within two seconds, the other window still in front"
other_in_front
driver wait "$MONITOR" 2 alpha=120 >/dev/null || fail "not translucent again"
driver click "$MONITOR" Button ""
driver wait "$MONITOR" 2 opaque >/dev/null || fail "unticking left it translucent"
[ "$(info_of "$OTHER" foreground)" = 1 ] || fail "the other window lost the front"
other_gone

echo "PASS"
