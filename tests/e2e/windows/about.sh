#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The about window of the real program under Wine: "A" opens it centred, with its caption, no
# minimise or maximise box, the product name and version over the skin; its OK button, a window
# of the program's own class, read from the screen in each look the pointer and the keyboard
# reach (Selected with the focus the window's activation gives it; Normal once another window
# has the input, HighLight with the pointer over it then; Pressed while the left button is held;
# Selected once the pointer has left with the button still held, the release there clicking
# nothing; HighLightSelect with the pointer back over it);
# a click on it hides the window, and "A" shows the same window with the same lines; once the
# window has the input (its activation gives OK the focus), Return, Space and Escape hide it as
# OK does and Alt+O does not; the close box destroys it and "A" builds a new one that looks the
# same.
source "$(dirname "$0")/common.bash"

ABOUT="About"
readonly version="Version 1.0 Build 44"

# The about window's label texts, one a line, from the top down.
about_labels() {
  driver children "$ABOUT" |
    awk -F '\t' '$1 == "Static" { split($3, r, ","); print r[2] "\t" $4 }' | sort -n | cut -f 2-
}
lines_written() { [ "$(about_labels | first_lines 2)" = "Quen Lintrel
$version" ]; }
client_window() { xdotool search --name "^$ABOUT\$" | first_lines 1; }

# The OK button's place in the client area, as the driver lists the program's own class.
ok_place() { driver children "$ABOUT" | awk -F '\t' '$1 == "LintrelCustom" { print $3 }'; }
# In two steps, as a hand moves it: Wine may not tell of a pointer that jumps onto the button from
# outside the window in one.
pointer_on_ok() {
  xdotool mousemove --window "$(client_window)" 30 118 sleep 0.1 \
    mousemove --window "$(client_window)" 164 124
}
pointer_away() { xdotool mousemove 1000 20; }

# Whether the OK button shows the look, with or without the focus lines and the hover face.
look_is() {
  import -window "$(client_window)" -crop 143x25+64+104 +repage -depth 8 ppm:- 2>/dev/null |
    python3 "$LINTREL_SOURCE/tests/e2e/button_look.py" "$LINTREL_SOURCE/assets/button" "$@" \
      >"$SCRATCH/look"
}
expect_look() {
  wait_until 5 look_is "$@" || fail "the OK button is not $1 (focus $2, hover face $3):
$(cat "$SCRATCH/look")"
  note "$(cat "$SCRATCH/look")"
}

# The window as it must look when shown: its place, size and texts, the skin around them.
expect_about_window() {
  driver wait "$ABOUT" 10 visible >/dev/null || fail "A did not show the about window"
  [ "$(driver count "$ABOUT")" = 1 ] || fail "$(driver count "$ABOUT") about windows"
  wait_until 10 lines_written || fail "the about window reads: $(about_labels)"
  size="$(info_of "$ABOUT" client_width)x$(info_of "$ABOUT" client_height)"
  [ "$size" = 274x133 ] || fail "client area $size pixels"
  [ "$(ok_place)" = "64,104,143,25" ] || fail "the OK button stands at $(ok_place)"
  skin_shows "$ABOUT" "Quen Lintrel=FFFF80" "Version=FFFFFF" "Network=C0FFFF" >/dev/null ||
    fail "the skin does not show around the lines"
}

desktop_start
lintrel_start
driver wait "$ABOUT" 1 gone >/dev/null || fail "an about window exists before A"

note "A opens the about window, centred, without minimise or maximise box"
pointer_away
driver click "$MONITOR" Button A
expect_about_window
first=$(info_of "$ABOUT" window)
style=$(info_of "$ABOUT" style)
((!(style & 0x30000))) || fail "the window has a minimise or maximise box: style $style"
read -r work_width work_height < <(xdotool getdisplaygeometry)
middle_x=$(($(info_of "$ABOUT" left) + $(info_of "$ABOUT" width) / 2))
middle_y=$(($(info_of "$ABOUT" top) + $(info_of "$ABOUT" height) / 2))
((middle_x - work_width / 2 >= -2 && middle_x - work_width / 2 <= 2)) ||
  fail "the window's middle is at x $middle_x on a screen $work_width wide"
((middle_y - work_height / 2 >= -20 && middle_y - work_height / 2 <= 2)) ||
  fail "the window's middle is at y $middle_y on a screen $work_height high"
[ "$(about_labels | sed -n 3p)" = "Network traffic monitor" ] ||
  fail "the third line reads $(about_labels | sed -n 3p)"
import -frame -window "$(client_window)" "$SHOTS/windows-about.png"

note "the OK button in each look"
# The window took the input and gave the button the focus.
expect_look Selected 1 0
driver hold 3 &
track $!
expect_look Normal 0 0
pointer_on_ok
expect_look HighLight 0 1
wait "$!" || true
xdotool mousedown 1
expect_look Pressed 1 1
pointer_away
expect_look Selected 1 0
xdotool mouseup 1
sleep 0.5
[ "$(info_of "$ABOUT" visible)" = 1 ] || fail "a release off the button clicked it"
pointer_on_ok
expect_look HighLightSelect 1 0
pointer_away
expect_look Selected 1 0

note "a click on OK hides the window; A shows the same window with the same lines"
pointer_on_ok
xdotool click 1
driver wait "$ABOUT" 5 hidden >/dev/null || fail "OK did not hide the window"
lintrel_running || fail "OK ended the program"
pointer_away
driver click "$MONITOR" Button A
expect_about_window
[ "$(info_of "$ABOUT" window)" = "$first" ] || fail "A made the window anew after OK"

note "Return, Space and Escape leave the window as OK does; Alt+O, with no access key, does not"
for key in Return space Escape; do
  driver activate "$ABOUT" >/dev/null
  expect_look Selected 1 0
  xdotool key alt+o
  sleep 0.5
  [ "$(info_of "$ABOUT" visible)" = 1 ] || fail "Alt+O hid the window"
  xdotool key "$key"
  driver wait "$ABOUT" 5 hidden >/dev/null || fail "$key did not hide the window"
  driver click "$MONITOR" Button A
  expect_about_window
done

note "the close box destroys the window; A builds a new one that looks the same"
driver syscommand "$ABOUT" close
driver wait "$ABOUT" 5 gone >/dev/null || fail "the close box left the window"
lintrel_running || fail "the close box ended the program"
driver wait "$MONITOR" 1 visible >/dev/null || fail "the monitor window went with it"
driver click "$MONITOR" Button A
expect_about_window
[ "$(info_of "$ABOUT" window)" != "$first" ] || fail "the closed window came back"
expect_look Selected 1 0

echo "PASS: about window"
