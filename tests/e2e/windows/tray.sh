#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's life in the notification area under Wine: the icon's tip with the figures;
# the minimise button hides the
# window and the tray icon brings it back; the icon's clicks mean nothing while the window is
# shown; its menu restores the window or, after the exit question, ends the program and takes the
# icon away; an icon the shell forgot comes back with the taskbar. The icon is clicked with the
# mouse where trayer shows it.
source "$(dirname "$0")/common.bash"

desktop_start
lintrel_start
wait_until 10 tray_has_icon || fail "no icon in the tray"

note "the icon's tip, shown while the pointer rests on it: the name, the amounts, today's bytes"
amount='[0-9]+(\.[0-9])? [KMGTPE]?B'
tip_form="^Quen Lintrel\\\\nDown $amount/s, up $amount/s\\\\nToday $amount\$"
# Each rest of the pointer shows the tip as it is then; the first tick gives it its figures.
tip_shows_figures() {
  tray_hover
  TIP=$(driver tip) && [[ "$TIP" =~ $tip_form ]]
}
wait_until 20 tip_shows_figures || fail "the icon's tip reads \"${TIP:-}\""
note "the tip: $TIP"
xdotool mousemove 10 10

minimise() {
  driver syscommand "$MONITOR" minimize
  driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
  [ "$(info_of "$MONITOR" iconic)" = 1 ] || fail "the hidden window is not minimised"
  lintrel_running || fail "the program ended"
}

shown_normally() {
  driver wait "$MONITOR" 10 visible >/dev/null || fail "the window did not come back"
  driver wait "$MONITOR" 10 normal >/dev/null || fail "the window came back minimised"
}

in_front() {
  driver wait "$MONITOR" 10 foreground >/dev/null || fail "the window is not in the foreground"
}

note "minimising hides the window; the icon stays"
minimise
tray_has_icon || fail "the icon went with the window"

note "a left click on the icon shows the window again, normal and in front"
tray_click 1
shown_normally
in_front

note "a double click restores a minimised window once; its second click changes nothing"
minimise
tray_click --repeat 2 1
shown_normally
sleep 1
[ "$(info_of "$MONITOR" visible)" = 1 ] || fail "the window went away again"

note "clicks on the icon while the window is shown do nothing: no menu, no change"
tray_click_ignored 3
tray_click_ignored 1

note "a right click on the icon of the hidden window opens the menu, the window stays hidden"
minimise
tray_click 3
driver menu >/dev/null || fail "no menu opened"
[ "$(info_of "$MONITOR" visible)" = 0 ] || fail "the window came up with the menu"

note "Restore in the menu shows the window"
menu_click first
shown_normally
in_front

note "when the taskbar comes back (Explorer restarted) the icon is added again, and it works"
driver forget-icon "$MONITOR" || fail "the shell did not drop the icon"
wait_until 10 tray_is_empty || fail "the icon stayed in the tray"
driver taskbar-created
wait_until 10 tray_has_icon || fail "the icon did not come back with the taskbar"
minimise
tray_click 1
shown_normally

note "Exit asks first; Cancel leaves everything as it was"
minimise
tray_click 3
menu_click last
driver wait "$QUESTION" 10 visible >/dev/null || fail "no exit question"
driver children "$QUESTION" |
  grep $'\tDo you really want to close this application?\t' >/dev/null ||
  fail "the question reads: $(driver children "$QUESTION")"
driver click "$QUESTION" Button Cancel
driver wait "$QUESTION" 10 gone >/dev/null || fail "the question stayed"
sleep 1
lintrel_running || fail "Cancel ended the program"
tray_has_icon || fail "Cancel took the icon away"
[ "$(info_of "$MONITOR" visible)" = 0 ] || fail "Cancel showed the window"

note "Exit and OK end the program, and the icon is gone"
tray_click 3
menu_click last
driver wait "$QUESTION" 10 visible >/dev/null || fail "no exit question"
driver click "$QUESTION" Button OK
wait_until 20 lintrel_ended || fail "the program still runs after OK"
wait_until 10 tray_is_empty || fail "the icon stayed in the tray"

echo "PASS"
