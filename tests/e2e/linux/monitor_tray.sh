#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's life in the tray: the icon's tip with its figures; the minimise button and
# the close box hide the window, the close box writing the settings; a left click on the tray
# icon brings it back; the icon's menu restores it, or ends the program only after OK, saving
# once more; and the next start comes up at the saved place.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 has_output tray_icons || fail "no tray icon"
[ ! -e "$(settings_file)" ] || fail "a settings file before the first close"

# The icon's tip, shown while the pointer rests on the icon: the product name, then the chosen
# entry's current amounts and today's bytes on lines of their own.
wait_until 10 label_text "Received: " >/dev/null || fail "the figures never filled"
read -r x y _ <<<"$(client_geometry "$(tray_icons | first_lines 1)")"
xdotool mousemove --sync $((x + 5)) $((y + 5)) sleep 0.2 mousemove --sync $((x + 8)) $((y + 8))
tip() { read_window | awk -F '\t' '$2 == "tool tip" { print $3 }'; }
wait_until 10 has_output tip || fail "the tray icon shows no tip"
amount='[0-9]+(\.[0-9])? [KMGTPE]?B'
tip_form="^Quen Lintrel\\\\nDown $amount/s, up $amount/s\\\\nToday $amount\$"
[[ "$(tip)" =~ $tip_form ]] || fail "the tray icon's tip reads \"$(tip)\""
note "the tip: $(tip)"
xdotool mousemove 640 300

# Qt gives a window that was made topmost a new X window when it is shown again: look it up anew.
hidden() { [ -z "$(monitor_window)" ]; }
shown() { MONITOR=$(monitor_window) && [ -n "$MONITOR" ]; }
frame_place() { frame_geometry "$MONITOR" | awk '{print $1, $2}'; }
frame_at() { [ "$(frame_place)" = "$1" ]; }
frame_left() { ! frame_at "$1"; }
# Clicks by hand lie further apart than the double-click time; two right presses within it are a
# right double click, which Qt's tray icon does not report at all.
click_tray() {
  sleep 0.5
  click_window "$(tray_icons | first_lines 1)" "$1"
}

# A left click on the icon while the window is hidden: back, in front, where it was.
restore_from_tray() {
  local place=$1
  click_tray 1
  wait_until 10 shown || fail "a left click on the tray icon did not bring the window back"
  wait_until 5 output_is "$MONITOR" active_window || fail "the restored window is not in front"
  [ "$(frame_place)" = "$place" ] || fail "restored at $(frame_place), was at $place"
  window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
    fail "the restored window is no longer kept above"
}

# The icon's menu, opened with a right click on the icon of the hidden window. Qt's menus are
# not in the accessibility tree while they are open: a menu is the program's one other window.
open_tray_menu() {
  click_tray 3
  wait_until 10 has_output _menu_window || fail "a right click on the tray icon opened no menu"
  hidden || fail "the menu showed the window"
}
_menu_window() {
  local icon
  icon=$(printf '%d' "$(tray_icons | first_lines 1)")
  xdotool search --onlyvisible --class '^lintrel$' | grep -v -x "$icon" | first_lines 1
}

# Exit in the icon's menu (its access key E), and the question answered with a key: Escape for
# Cancel, Return for OK.
answer_exit_question() {
  open_tray_menu
  xdotool key e
  wait_until 10 has_output _question_window || fail "Exit asked nothing"
  local question
  question=$(_question_window)
  read_window | grep -F $'\tDo you really want to close this application?\t' >/dev/null ||
    fail "the exit question reads otherwise"
  xdotool windowactivate --sync "$question" key "$1"
}
_question_window() { xdotool search --onlyvisible --name '^Lintrel$' | first_lines 1; }

# The first hide and show: Qt builds a new X window for a window made topmost, which must come
# back where the old one stood, here the default top left corner.
[ "$(frame_place)" = "0 0" ] || fail "the first start came up at $(frame_place)"
title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"
[ "$(tray_icons | wc -l)" -eq 1 ] || fail "the tray icon went with the window"
kill -0 "$LINTREL_PID" || fail "minimising ended the program"
restore_from_tray "0 0"
note "minimise: hidden; a left click on the icon restores"

# Moved by hand, then closed with the close box: hidden, still running, place and list saved.
drag_window "$MONITOR" 180 140
wait_until 5 frame_left "0 0" || fail "the window did not move when dragged"
sleep 0.5 # the last of the drag's moves
read -r left top _ <<<"$(frame_geometry "$MONITOR")"
place="$left $top"
title_button "$MONITOR" close
wait_until 10 hidden || fail "the close box did not hide the window"
wait_until 10 test -e "$(settings_file)" || fail "the close box wrote no settings"
[ "$(setting BWLeft) $(setting BWTop)" = "$((left * 15)) $((top * 15))" ] ||
  fail "saved place $(setting BWLeft), $(setting BWTop) for a frame at $place"
[ "$(setting ConnectionIndex)" = 0 ] || fail "saved entry $(setting ConnectionIndex)"
[ "$(setting Transparent)" = False ] || fail "saved translucency $(setting Transparent)"
kill -0 "$LINTREL_PID" || fail "the close box ended the program"
restore_from_tray "$place"
note "close box: hidden, settings written for $place; a left click on the icon restores"

# Moved again: saved once it stands still.
drag_window "$MONITOR" 100 60
read -r left top _ <<<"$(frame_geometry "$MONITOR")"
place="$left $top"
wait_until 5 saved_place_is "$left" "$top" || fail "the drag to $place was not saved"
title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"

open_tray_menu
screenshot "$(_menu_window)" linux-monitor-tray-menu
xdotool key r
wait_until 10 shown || fail "Restore in the tray menu did not bring the window back"
wait_until 5 output_is "$MONITOR" active_window ||
  fail "the window restored from the menu is not in front"
note "the tray menu's Restore brings the window back"
title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"

answer_exit_question Escape
sleep 1
kill -0 "$LINTREL_PID" || fail "Cancel ended the program"
hidden || fail "Cancel showed the window"
[ "$(tray_icons | wc -l)" -eq 1 ] || fail "Cancel removed the tray icon"

# Gone, so that only the save on the way out can bring it back.
rm "$(settings_file)"
answer_exit_question Return
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "OK did not end the program"
status=0
wait "$LINTREL_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
wait_until 5 no_output tray_icons || fail "the tray icon stayed after the program ended"
saved_place_is "$left" "$top" || fail "Exit did not save the place $place"
note "Exit: Cancel keeps it running, OK saves and ends it with its icon"

lintrel_start
wait_for_monitor
wait_until 5 frame_at "$place" || fail "the second start came up at $(frame_place), saved $place"
screenshot "$MONITOR" linux-monitor-restarted

echo "PASS: monitor window in the tray"
