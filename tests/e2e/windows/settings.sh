#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's settings file under Wine: the first start opens at the screen's top left
# corner; a click on the Transparent label writes the file; the interface choice, the
# translucency box and the place once a move has ended are written as they change; the close box
# hides the window and writes them again, and so does Exit; the next start comes up as saved. All
# of it holds in a folder whose name the ANSI code page cannot spell.
source "$(dirname "$0")/common.bash"
# Wine spells Unix file names through the locale's character set: a folder named with letters
# outside the ANSI code page needs UTF-8, whatever locale the caller has.
export LC_ALL=C.UTF-8

desktop_start

note "with no settings file the window opens at the screen's top left corner"
lintrel_start
[ "$(info_of "$MONITOR" left),$(info_of "$MONITOR" top)" = 0,0 ] ||
  fail "the window opened at $(info_of "$MONITOR" left),$(info_of "$MONITOR" top)"

monitor_xid() { xdotool search --name "^$MONITOR\$" | first_lines 1; }
left_is_not() { [ "$(info_of "$MONITOR" left)" != "$1" ]; }
list_reads() { driver items "$MONITOR" | grep -x "$1" >/dev/null; }
chosen_entry_is() { list_reads "selected=$1"; }
box_is() { driver children "$MONITOR" | grep $'^Button\t.*\t\t'"$1"'$' >/dev/null; }

# Moves the window as the user's drag would, through the window manager.
move_to() {
  xdotool windowmove "$(monitor_xid)" "$1" "$2"
  wait_until 5 left_is_not "$3" || fail "the window did not move"
}
saved_place_is() {
  [ -f "$SETTINGS" ] && [ "$(setting BWLeft),$(setting BWTop)" = "$(($1 * 15)),$(($2 * 15))" ]
}

note "a click on the Transparent label writes the settings at once"
xdotool mousemove --window "$(monitor_xid)" 290 12 click 1
wait_until 5 test -f "$SETTINGS" || fail "the click wrote no settings file"
[ "$(setting Transparent)" = False ] || fail "Transparent=$(setting Transparent)"
rm -f "$SETTINGS"

note "the user picks the second list entry with the mouse and the keyboard, and ticks the box:"
note "each is written at once"
xdotool mousemove --window "$(monitor_xid)" 100 11 click 1
wait_until 5 list_reads dropped=1 || fail "the list did not drop down"
xdotool key Down Return
wait_until 5 chosen_entry_is 1 ||
  fail "the list did not take the choice: $(driver items "$MONITOR" | first_lines 2)"
wait_until 5 output_is 1 setting ConnectionIndex || fail "the chosen entry was not written"
driver click "$MONITOR" Button ""
wait_until 5 box_is 1 || fail "the box did not tick"
wait_until 5 output_is True setting Transparent || fail "the ticked box was not written"

note "a move is written once the window stands still"
move_to 300 200 0
left=$(info_of "$MONITOR" left)
top=$(info_of "$MONITOR" top)
wait_until 5 saved_place_is "$left" "$top" ||
  fail "the move was not written: $(setting BWLeft),$(setting BWTop) for $left,$top"

note "the close box hides the window, the program goes on, the settings are written again"
rm -f "$SETTINGS"
driver syscommand "$MONITOR" close
driver wait "$MONITOR" 10 hidden >/dev/null || fail "the close box did not hide the window"
sleep 1
lintrel_running || fail "the close box ended the program"
[ -f "$SETTINGS" ] || fail "no settings file beside the program"
tr -d '\r' <"$SETTINGS" | grep -x '\[General\]' >/dev/null ||
  fail "no [General] section: $(cat "$SETTINGS")"
[ "$(setting BWLeft)" = $((left * 15)) ] || fail "BWLeft=$(setting BWLeft), wanted $((left * 15))"
[ "$(setting BWTop)" = $((top * 15)) ] || fail "BWTop=$(setting BWTop), wanted $((top * 15))"
[ "$(setting ConnectionIndex)" = 1 ] || fail "ConnectionIndex=$(setting ConnectionIndex)"
[ "$(setting Transparent)" = True ] || fail "Transparent=$(setting Transparent)"

note "brought back and moved again, then Exit and OK: the settings are written once more"
tray_click 1
driver wait "$MONITOR" 10 visible >/dev/null || fail "the window did not come back"
move_to 500 400 "$left"
left=$(info_of "$MONITOR" left)
top=$(info_of "$MONITOR" top)
wait_until 5 saved_place_is "$left" "$top" || fail "the second move was not written"
rm -f "$SETTINGS"
tray_click_ignored 1
driver syscommand "$MONITOR" minimize
driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
tray_click 3
menu_click last
driver wait "$QUESTION" 10 visible >/dev/null || fail "no exit question"
driver click "$QUESTION" Button OK
wait_until 20 lintrel_ended || fail "the program still runs after OK"
saved_place_is "$left" "$top" || fail "Exit did not write the place $left,$top"
[ "$(setting ConnectionIndex),$(setting Transparent)" = 1,True ] ||
  fail "Exit wrote $(setting ConnectionIndex),$(setting Transparent)"

note "the next start comes up at the saved place, with the saved entry and the box ticked"
lintrel_start
[ "$(info_of "$MONITOR" left),$(info_of "$MONITOR" top)" = "$left,$top" ] ||
  fail "the window came up at $(info_of "$MONITOR" left),$(info_of "$MONITOR" top), not $left,$top"
chosen_entry_is 1 || fail "the saved entry is not chosen"
box_is 1 || fail "the box is not ticked"

note "in a folder of letters outside the ANSI code page the settings are written and read there"
stop_pids "$LINTREL_PID"
wait_until 20 lintrel_ended || fail "the program did not end"
APP_DIR="$SCRATCH/Lintrel ☃ 雪"
SETTINGS="$APP_DIR/Lintrel.ini"
mkdir -p "$APP_DIR"
cp "$PROGRAM" "$APP_DIR/Lintrel.exe"
lintrel_start
move_to 200 150 0
left=$(info_of "$MONITOR" left)
top=$(info_of "$MONITOR" top)
driver syscommand "$MONITOR" close
driver wait "$MONITOR" 10 hidden >/dev/null || fail "the close box did not hide the window"
wait_until 5 test -f "$SETTINGS" || fail "no settings file in $APP_DIR"
[ "$(setting BWLeft)" = $((left * 15)) ] || fail "BWLeft=$(setting BWLeft), wanted $((left * 15))"
[ "$(setting BWTop)" = $((top * 15)) ] || fail "BWTop=$(setting BWTop), wanted $((top * 15))"
stop_pids "$LINTREL_PID"
wait_until 20 lintrel_ended || fail "the program did not end"
lintrel_start
[ "$(info_of "$MONITOR" left),$(info_of "$MONITOR" top)" = "$left,$top" ] ||
  fail "the window came up at $(info_of "$MONITOR" left),$(info_of "$MONITOR" top), not $left,$top"

echo "PASS"
