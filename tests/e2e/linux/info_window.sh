#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's information window on an X desktop: hidden until the i button opens it with
# its caption, icon, size and buttons, and no owner; every line as lintrel-cli info gives it for
# the chosen entry, refreshed while it is shown; "All Interfaces" in line 0 alone; the close box
# hides it and the i button shows the same lines again from the same window; each line's place,
# text and background colours and the heading's colour over the skin, read from the screen; the
# skin in both windows as the carried picture has it, pixel for pixel from the client area's
# corner; and SIGTERM still ends the program with the window open.
source "$(dirname "$0")/lib.sh"

readonly caption="Quen Lintrel Lintrel Interface Info"

info_window() {
  xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | first_lines 1
}
# The texts of the information window's labels, one a line, in their order: the heading first.
info_labels() {
  read_window | awk -F '\t' -v caption="$caption" '
    $1 == 1 { inside = $3 == caption }
    inside && $2 == "label" { print $3 }'
}
info_lines() { info_labels | sed 1d; }
# The window's lines as lintrel-cli info gives them. Other traffic may run meanwhile (a shared
# machine): each count lies between lintrel-cli's readings just before and just after the
# window's lines are read. The window shows the reading of its last tick, so a try whose tick
# came before the first reading fails, and a later one holds.
lines_as_cli() {
  local before shown after
  before=$("$LINTREL_CLI" info --interface "$position")
  shown=$(info_lines)
  after=$("$LINTREL_CLI" info --interface "$position")
  [ "$(wc -l <<<"$shown")" = "$(wc -l <<<"$before")" ] || return 1
  paste -d '\n' <(echo "$before") <(echo "$shown") <(echo "$after") | awk '
    function count(line) { sub(/^[^:]*: /, "", line); gsub(/,/, "", line); return line + 0 }
    NR % 3 == 1 { before = $0; next }
    NR % 3 == 2 { shown = $0; next }
    /^(Bytes|Unicast Packets|NonUnicast Packets) (Received|Sent): |^Unknown Protocol Packets: / {
      key = $0
      sub(/: .*/, ": ", key)
      if (index(shown, key) != 1 || count(shown) < count(before) || count(shown) > count($0)) exit 1
      next
    }
    shown != before && shown != $0 { exit 1 }'
}
line() { info_lines | sed -n "$(($1 + 1))p"; }
received() { line 4 | sed 's/^Bytes Received: //' | tr -cd '0-9'; }


# The i button's middle, 3060 + 315 / 2 and 315 / 2 twips into the monitor window.
press_info_button() { xdotool mousemove --window "$MONITOR" 214 10 click 1; }

# Compares a part of a window's client area (left, top, width, height in pixels) with the skin;
# with a colour, text in that colour may lie over it.
skin_shows() {
  local window=$1 left=$2 top=$3 width=$4 height=$5 text=${6:-} x y result
  read -r x y _ <<<"$(client_geometry "$window")"
  result=$(/usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" \
    $((x + left)) $((y + top)) "$width" "$height" |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/skin_pixels.py" "$skin" "$left" "$top" \
      ${text:+"$text"}) || fail "the skin is not what shows at $left,$top ${width}x$height: $result"
  # Faint edges of the text count as the skin's: only parts without text say how far apart the
  # decoders are.
  [ -n "$text" ] && return
  largest=$(sed -n 's/^max difference //p' <<<"$result")
  [ "$largest" -le "$most" ] || most=$largest
}

desktop_start
# The carried picture as another decoder (ImageMagick's) gives it.
skin="$E2E_HOME/skin.ppm"
convert "$LINTREL_SOURCE/assets/skin.jpg" "$skin" || fail "the skin could not be decoded"
lintrel_start
wait_for_monitor
wait_until 10 label_text "Received: " || fail "the figures never filled"
[ -z "$(info_window)" ] || fail "the information window shows before the i button"

# The loopback is the entry lintrel-cli numbers as the list does.
position=$("$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
records = json.load(sys.stdin)
print(next(i for i, r in enumerate(records, 1) if r["InterfaceType"] == 24))')
choose_entry "$position"

press_info_button
wait_until 10 has_output info_window || fail "the i button opened no information window"
INFO=$(info_window)
[ "$(window_property "$INFO" _NET_WM_NAME)" = "\"$caption\"" ] ||
  fail "the caption is $(window_property "$INFO" _NET_WM_NAME)"
[ "$(icon_sizes "$INFO")" = "$WINDOW_ICON_SIZES" ] ||
  fail "the window carries its icon at $(icon_sizes "$INFO") pixels"
xprop -id "$INFO" WM_TRANSIENT_FOR | grep -F 'not found' >/dev/null ||
  fail "the information window has an owner"
# No minimise or maximise among the window's functions and decorations (openbox draws its buttons
# whatever a window asks; other window managers follow the hints).
IFS=', ' read -r _ functions decorations _ <<<"$(window_property "$INFO" _MOTIF_WM_HINTS)"
if [ $((functions & 0x19)) -ne 0 ] || [ $((decorations & 0x61)) -ne 0 ]; then
  fail "a minimise or maximise button asked for: functions $functions, decorations $decorations"
fi
read -r _ _ width height <<<"$(client_geometry "$INFO")"
[ "$width x $height" = "308 x 264" ] || fail "client area is $width x $height pixels"
kill -0 "$LINTREL_PID" || fail "the program ended"

note "every line as lintrel-cli info --interface $position gives it"
wait_until 10 lines_as_cli || fail "the window shows:
$(info_lines)
lintrel-cli info --interface $position gives:
$("$LINTREL_CLI" info --interface "$position")"
[ "$(info_labels | first_lines 1)" = "Interface Information:" ] ||
  fail "the heading reads $(info_labels | first_lines 1)"

note "traffic through the loopback shows in Bytes Received at the next ticks"
before=$(received)
push_through_loopback $((5 * 1024 * 1024))
grown() { [ "$(received)" -ge $((before + 5 * 1024 * 1024)) ]; }
wait_until 10 grown || fail "Bytes Received went from $before to $(received) after 5 MB"

note "each line where the layout puts it, in its colours; the heading over the skin"
colours=(80FFFF E0E0E0 80FFFF 00FFFF 00FF00 FF8000 00FFFF FFFF00 C0C000 E0E0E0 808080 E0E0E0 E0E0E0)
tree=$(read_window | awk -F '\t' -v caption="$caption" '$1 == 1 { inside = $3 == caption } inside')
IFS=, read -r inner_x inner_y _ <<<"$(awk -F '\t' '$2 == "filler" { print $5; exit }' <<<"$tree")"
read -r screen_x screen_y _ <<<"$(client_geometry "$INFO")"
places=$(awk -F '\t' '$2 == "label" { print $5 }' <<<"$tree")
[ "$(first_lines 1 <<<"$places")" = "$((inner_x + 42)),$((inner_y + 0)),245,23" ] ||
  fail "the heading stands at $(first_lines 1 <<<"$places")"
for i in $(seq 0 12); do
  top=$(((330 + 270 * i) / 15))
  [ "$(sed -n "$((i + 2))p" <<<"$places")" = "$((inner_x + 6)),$((inner_y + top)),297,19" ] ||
    fail "line $i stands at $(sed -n "$((i + 2))p" <<<"$places"), not 6,$top,297,19"
  # The rows its neighbours do not cover.
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" \
    $((screen_x + 6)) $((screen_y + top + 1)) 297 17 |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/region_colours.py" "${colours[$i]}" 000000 ||
    fail "line $i is not ${colours[$i]} on black"
done
skin_shows "$INFO" 42 0 245 22 00FFFF

note "the skin where no control covers it, in both windows"
most=0
skin_shows "$INFO" 0 0 6 264
skin_shows "$INFO" 303 22 5 242
skin_shows "$INFO" 0 257 308 7
skin_shows "$INFO" 287 0 21 22
skin_shows "$MONITOR" 0 0 2 100
skin_shows "$MONITOR" 167 24 3 73
skin_shows "$MONITOR" 0 97 337 3
skin_shows "$MONITOR" 309 0 5 23
note "the skin's pixels differ from ImageMagick's decoding by at most $most per channel"
screenshot "$INFO" linux-info
screenshot "$MONITOR" linux-monitor-skin

note "All Interfaces: line 0 says so, the other lines stay"
choose_entry 0
wait_until 5 output_is " No interface selected." line 0 || fail "line 0 reads \"$(line 0)\""
# Taken once line 0 says so: until then a refresh for the loopback may still change them.
kept=$(info_lines | sed 1d)
sleep 1.5 # a tick more
[ "$(info_lines | sed 1d)" = "$kept" ] || fail "lines 1 to 12 changed: $(info_lines | sed 1d)"

note "the close box hides the window; the i button shows the same lines from the same window"
shown_lines=$(info_lines)
title_button "$INFO" close
wait_until 10 no_output info_window || fail "the close box did not hide the window"
kill -0 "$LINTREL_PID" || fail "the close box ended the program"
[ -n "$(monitor_window)" ] || fail "the monitor window went with it"
press_info_button
wait_until 10 has_output info_window || fail "the i button did not show the window again"
[ "$(info_lines)" = "$shown_lines" ] || fail "shown again, the window reads:
$(info_lines)
and read before:
$shown_lines"
windows=$(xdotool search --name "^$caption\$" | wc -l)
[ "$windows" -eq 1 ] || fail "$windows information windows"

note "SIGTERM ends the program with the window open"
kill -TERM "$LINTREL_PID"
wait_until 10 eval '! kill -0 "$LINTREL_PID" 2>/dev/null' || fail "the program did not end"
[ -n "$(setting BWTop)" ] || fail "the settings were not saved"

echo "PASS: information window"
