#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's monitor window on an X desktop: its caption, icon and size, its interface
# list against the system's interfaces, every control's place and the labels' colours, its place
# above other programs' windows, and a second copy that ends at once without a window of its own.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor

caption=$(window_property "$MONITOR" _NET_WM_NAME)
[ "$caption" = '"Quen Lintrel"' ] || fail "caption is $caption"

[ "$(icon_sizes "$MONITOR")" = "$WINDOW_ICON_SIZES" ] ||
  fail "the window carries its icon at $(icon_sizes "$MONITOR") pixels"

# The layout's client area is 5055 x 1500 twips; the desktop has 96 dots per inch, 15 twips a pixel.
read -r _ _ width height <<<"$(client_geometry "$MONITOR")"
[ "$width x $height" = "337 x 100" ] || fail "client area is $width x $height pixels"

# "All Interfaces", then each interface's description: the list cuts the description and the
# blank after it before the NUL that ends every description of the table, as the JSON does.
expected=$("$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
print("All Interfaces")
for record in json.load(sys.stdin):
    print(record["InterfaceDescription"])')
[ "$(echo "$expected" | wc -l)" -ge 2 ] || fail "the system shows no interface"
wait_until 10 has_output list_entries || fail "the window shows no list"
entries=$(list_entries)
[ "$entries" = "$expected" ] || fail "list holds:
$entries
expected:
$expected"
note "the list holds All Interfaces and $(($(echo "$expected" | wc -l) - 1)) interfaces"

wait_until 10 label_text "Received: " || fail "the figures never filled"
screenshot "$MONITOR" linux-monitor

# Every control where the layout puts it (left, top, width, height in twips, 15 a pixel here), as
# the accessibility tree places it; each label painted in its text and background colours (over
# its width from "clear", where the check box that stands over the caption's label ends).
#     role|start of its text|left|top|width|height|text|background|clear
layout=(
  "combo box|All Interfaces|30|0|3045|345"
  "push button|i|3060|0|315|315"
  "label|Transparent|3330|60|1305|285|FFFFFF|92D8F5|3585"
  "push button|A|4710|30|315|285"
  "label|Top download: |30|360|2475|285|80FFFF|000000"
  "label|Top upload: |30|630|2475|285|FFFF00|000000"
  "label|Avg. download: |30|900|2475|285|00FFFF|000000"
  "label|Avg upload: |30|1170|2475|285|FFFF00|000000"
  "label|Received: |2550|360|2475|285|00FF00|000000"
  "label|Sent: |2550|630|2475|285|FF8000|000000"
  "label|Down: |2550|900|2475|285|00FF00|000000"
  "label|Up: |2550|1170|2475|285|FF8000|000000"
)
tree=$(read_window)
IFS=, read -r inner_x inner_y _ <<<"$(awk -F '\t' '$2 == "filler" { print $5; exit }' <<<"$tree")"
read -r screen_x screen_y _ <<<"$(client_geometry "$MONITOR")"
for row in "${layout[@]}"; do
  IFS='|' read -r role text left top width height fore back clear <<<"$row"
  place=$(awk -F '\t' -v role="$role" -v text="$text" \
    '$2 == role && index($3, text) == 1 { print $5; exit }' <<<"$tree")
  [ -n "$place" ] || fail "no $role \"$text\" in the window"
  IFS=, read -r x y w h <<<"$place"
  wanted="$((left / 15)),$((top / 15)),$((width / 15)),$((height / 15))"
  [ "$((x - inner_x)),$((y - inner_y)),$w,$h" = "$wanted" ] ||
    fail "$role \"$text\" stands at $((x - inner_x)),$((y - inner_y)),$w,$h pixels, not $wanted"
  [ -n "${fore:-}" ] || continue
  from=$(((${clear:-$left}) / 15))
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" \
    $((screen_x + from)) $((screen_y + top / 15)) $(((left + width) / 15 - from)) $((height / 15)) |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/region_colours.py" "$fore" "$back" ||
    fail "label \"$text\" is not $fore on $back"
done
note "the controls stand where the layout puts them, the labels in their colours"

# Topmost: above another program's window, even while that one has the input.
window_property "$MONITOR" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
  fail "not kept above"
other_window_start
[ "$(active_window)" = "$OTHER" ] || fail "the other program's window did not get the input"
stacked_above "$MONITOR" "$OTHER" || fail "the other program's window covers the monitor window"

# A second copy: it ends by itself, successfully, leaving one window and one tray icon.
status=0
timeout 20 "$LINTREL" >>"$E2E_HOME/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
windows=$(xdotool search --name '^Quen Lintrel$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows monitor windows after a second start"
icons=$(tray_icons | wc -l)
[ "$icons" -eq 1 ] || fail "$icons tray icons after a second start"
kill -0 "$LINTREL_PID" || fail "the first copy is gone"

echo "PASS: monitor window"
