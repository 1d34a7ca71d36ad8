#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's about window on an X desktop: the A button opens it centred, with its
# caption, icon and no minimise or maximise button, the product name and version over the skin;
# its OK button's pixels read from the screen in each look the pointer and the keyboard reach
# (Selected with the focus, HighLightSelect with the pointer over it as well, Normal without
# either, HighLight with the pointer alone, Pressed while the left button is held); the release
# hides the window, and A shows the same window with the same lines; Return, Space and Escape
# hide it as OK does, Alt+O does not; the close box destroys it and A builds a new one that
# looks the same.
source "$(dirname "$0")/lib.sh"

readonly images="$LINTREL_SOURCE/assets/button"
readonly version="Version 1.0 Build 44"

about_window() { xdotool search --onlyvisible --name '^About$' 2>/dev/null | first_lines 1; }
# The texts of the about window's labels, one a line, in their order.
about_labels() {
  read_window |
    awk -F '\t' '$1 == 1 { inside = $3 == "About" } inside && $2 == "label" { print $3 }'
}
lines_written() { [ "$(about_labels | first_lines 2)" = "Quen Lintrel
$version" ]; }

# The A button's middle, (4710 + 315 / 2, 30 + 285 / 2) twips into the monitor window.
press_about_button() { xdotool mousemove --window "$MONITOR" 324 11 click 1; }
# The OK button: 960, 1560, 2145 x 375 twips.
ok_x() { read -r x _ <<<"$(client_geometry "$ABOUT")" && echo $((x + 64)); }
ok_y() { read -r _ y _ <<<"$(client_geometry "$ABOUT")" && echo $((y + 104)); }
pointer_on_ok() { xdotool mousemove --sync $(($(ok_x) + 100)) $(($(ok_y) + 20)); }
pointer_away() { xdotool mousemove --sync 1100 700; }

# Whether the OK button shows the look, with or without the focus lines and the hover face.
look_is() {
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" "$(ok_x)" "$(ok_y)" 143 25 |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/button_look.py" "$images" "$@" >"$E2E_HOME/look"
}
expect_look() {
  wait_until 5 look_is "$@" || fail "the OK button is not $1 (focus $2, hover face $3):
$(cat "$E2E_HOME/look")"
  note "$(cat "$E2E_HOME/look")"
}

# The window as it must look when shown: centred, its texts, the skin around them.
expect_about_window() {
  wait_until 10 has_output about_window || fail "no about window appeared"
  ABOUT=$(about_window)
  wait_until 10 lines_written || fail "the about window reads: $(about_labels)"
  read -r _ _ width height <<<"$(client_geometry "$ABOUT")"
  [ "$width x $height" = "274 x 133" ] || fail "client area is $width x $height pixels"
  skin_shows 0 0 274 8
  skin_shows 0 0 6 133
  skin_shows 0 130 274 3
  skin_shows 8 8 259 27 FFFF80
  skin_shows 8 42 259 25 FFFFFF
}

# A window shown again repaints its lines a moment after their texts change: the skin is waited
# for.
skin_shows() {
  wait_until 5 _skin_is "$@" || fail "the skin is not what shows at $1,$2 ${3}x$4"
}
_skin_is() {
  local left=$1 top=$2 width=$3 height=$4 text=${5:-} x y
  read -r x y _ <<<"$(client_geometry "$ABOUT")"
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" \
    $((x + left)) $((y + top)) "$width" "$height" |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/skin_pixels.py" "$skin" "$left" "$top" \
      ${text:+"$text"} >/dev/null
}

desktop_start
skin="$E2E_HOME/skin.ppm"
convert "$LINTREL_SOURCE/assets/skin.jpg" "$skin" || fail "the skin could not be decoded"
lintrel_start
wait_for_monitor
[ -z "$(about_window)" ] || fail "an about window shows before the A button"

pointer_away
press_about_button
pointer_away
expect_about_window
first=$ABOUT
xprop -id "$ABOUT" WM_TRANSIENT_FOR | grep -F 'not found' >/dev/null ||
  fail "the about window has an owner"
[ "$(icon_sizes "$ABOUT")" = "$WINDOW_ICON_SIZES" ] ||
  fail "the window carries its icon at $(icon_sizes "$ABOUT") pixels"
IFS=', ' read -r _ functions decorations _ <<<"$(window_property "$ABOUT" _MOTIF_WM_HINTS)"
if [ $((functions & 0x19)) -ne 0 ] || [ $((decorations & 0x61)) -ne 0 ]; then
  fail "a minimise or maximise button asked for: functions $functions, decorations $decorations"
fi
# In the middle of the screen less the tray's strip at the bottom, 1280 x 992.
read -r left top width height <<<"$(frame_geometry "$ABOUT")"
middle_x=$((left + width / 2)) middle_y=$((top + height / 2))
if [ $((middle_x - 640)) -lt -2 ] || [ $((middle_x - 640)) -gt 2 ] ||
  [ $((middle_y - 496)) -lt -12 ] || [ $((middle_y - 496)) -gt 12 ]; then
  fail "the window's middle is at $middle_x,$middle_y, not near the screen's 640,496"
fi
[ "$(about_labels | sed -n 3p)" = "Network traffic monitor" ] ||
  fail "the third line reads $(about_labels | sed -n 3p)"
screenshot "$ABOUT" linux-about

note "the OK button in each look"
# The window took the input and gave the button the focus.
expect_look Selected 1 0
pointer_on_ok
expect_look HighLightSelect 1 0
pointer_away
expect_look Selected 1 0
other_window_start
expect_look Normal 0 0
pointer_on_ok
expect_look HighLight 0 1
xdotool mousedown 1
expect_look Pressed 1 1
xdotool mouseup 1
wait_until 5 no_output about_window || fail "OK did not hide the window"
kill -0 "$LINTREL_PID" || fail "OK ended the program"

note "A shows the same window again with the same lines"
press_about_button
pointer_away
expect_about_window
[ "$ABOUT" = "$first" ] || fail "A built a new window after OK"

note "Return, Space and Escape leave the window as OK does; Alt+O, with no access key, does not"
about_active() { [ "$(active_window)" = "$ABOUT" ]; }
for key in Return space Escape; do
  # The keyboard's keys go to the window with the input, as a user's do.
  wait_until 5 about_active || fail "the about window does not have the input"
  expect_look Selected 1 0
  xdotool key alt+o
  sleep 0.5
  [ "$(about_window)" = "$ABOUT" ] || fail "Alt+O hid the window"
  xdotool key "$key"
  wait_until 5 no_output about_window || fail "$key did not hide the window"
  press_about_button
  pointer_away
  expect_about_window
done

note "the close box destroys the window; A builds a new one that looks the same"
title_button "$ABOUT" close
wait_until 10 no_output about_window || fail "the close box left the window"
kill -0 "$LINTREL_PID" || fail "the close box ended the program"
xwininfo -id "$first" >/dev/null 2>&1 && fail "the closed window still exists"
press_about_button
pointer_away
expect_about_window
[ "$ABOUT" != "$first" ] || fail "the closed window came back"
expect_look Selected 1 0
windows=$(xdotool search --name '^About$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows about windows"

echo "PASS: about window"
