#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The information window of the real program under Wine: made hidden at the start and shown by
# the monitor window's "i" with the product's caption; its thirteen lines are those of
# `lintrel-cli info` for the chosen entry, refreshed by the ticks while it is shown and left alone
# while it is hidden; "All Interfaces" says that no interface is selected and keeps the other
# lines; the close box only hides it, and "i" shows the same window and texts again. The lines'
# colours and the heading's are read from the screen, and the skin shows behind both windows
# pixel for pixel.
source "$(dirname "$0")/common.bash"

PUSHED=$((50 * 1024 * 1024))

# The thirteen line texts into a file, line 0 first; lblInfo(i) stands at 90, 330 + 270 i twips,
# 6, 22 + 18 i pixels at 96 dpi.
info_lines() {
  driver children "$INFO" | awk -F '\t' '{
      split($3, r, ",")
      if (r[1] == 6 && r[2] >= 22 && (r[2] - 22) % 18 == 0) print (r[2] - 22) / 18 "\t" $4
    }' | sort -n | cut -f 2- >"$1"
  [ "$(wc -l <"$1")" = 13 ] || fail "the window has not thirteen lines: $(cat "$1")"
}

# The terminal view's thirteen lines for an entry.
cli_lines() {
  "$WINE_RUN" "$CLI" info --interface "$1" | tr -d '\r' >"$2" || fail "lintrel-cli info failed"
}

# The window's lines against the terminal view's read just before and just after them: the same
# texts, a counter that moved in between anywhere from its first to its second value.
lines_between() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
before, shown, after = ([l.rstrip("\n") for l in open(p, encoding="utf-8")] for p in sys.argv[1:])
def number(text):
    digits = "".join(c for c in text.split(": ", 1)[1] if c.isdigit())
    return int(digits) if digits else 0  # the grouped lines show nothing for 0
wrong = []
for i, (b, s, a) in enumerate(zip(before, shown, after)):
    if b == a:
        if s != b:
            wrong.append(f"line {i} is '{s}', the terminal view's '{b}'")
    elif s.split(": ")[0] != b.split(": ")[0] or not number(b) <= number(s) <= number(a):
        wrong.append(f"line {i} is '{s}', the terminal view's went from '{b}' to '{a}'")
if len(shown) != 13 or len(before) != 13:
    wrong.append(f"{len(shown)} lines shown, {len(before)} from the terminal view")
if wrong:
    print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY
}

# The window shows the lines of entry N: the terminal view read, then a tick, then the window.
shows_entry() {
  cli_lines "$1" "$SCRATCH/before"
  sleep 1.5 # a processed tick after that reading
  info_lines "$SCRATCH/shown"
  cli_lines "$1" "$SCRATCH/after"
  lines_between "$SCRATCH/before" "$SCRATCH/shown" "$SCRATCH/after" ||
    fail "entry $1: the window's lines differ from lintrel-cli info"
}

bytes_received() { sed -n '5s/[^0-9]//gp' "$1"; }

desktop_start
lintrel_start

note "the information window is there from the start, hidden"
driver wait "$INFO" 10 hidden >/dev/null || fail "no hidden information window"
handle=$(info_of "$INFO" window)

note "i shows it with the caption 'Quen Lintrel Lintrel Interface Info', one window of it"
driver click "$MONITOR" Button i
driver wait "$INFO" 10 visible >/dev/null || fail "i did not show the information window"
[ "$(driver count "$INFO")" = 1 ] || fail "$(driver count "$INFO") windows of that caption"
xdotool search --name "^$INFO\$" >/dev/null || fail "the window manager knows no such caption"
[ "$(info_of "$INFO" window)" = "$handle" ] || fail "i made a window anew"

note "its client area is 4620 x 3960 twips, 308 x 264 pixels, with no minimise or maximise box"
size="$(info_of "$INFO" client_width)x$(info_of "$INFO" client_height)"
[ "$size" = 308x264 ] || fail "client area $size pixels"
style=$(info_of "$INFO" style)
((!(style & 0x30000))) || fail "the window has a minimise or maximise box: style $style"

# Right under the monitor window, which stays above it: the screen shows both in full.
move_window "$INFO" 100 300
read -r left top _ _ < <(frame_box "$INFO")
read -r monitor_left _ _ monitor_bottom < <(frame_box "$MONITOR")
move_window "$INFO" $((monitor_left + 100 - left)) $((monitor_bottom + 300 - top))

note "with All Interfaces line 0 says no interface is selected, the other lines are empty"
info_lines "$SCRATCH/lines"
diff <(printf ' No interface selected.\n'; for _ in $(seq 12); do echo; done) "$SCRATCH/lines" ||
  fail "the lines differ"

# The loopback comes last: its lines are the ones that traffic can change.
"$WINE_RUN" "$CLI" interfaces --json >"$SCRATCH/interfaces.json" || fail "lintrel-cli failed"
entries=$(python3 -c '
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
loopback = [i for i, r in enumerate(rows, 1) if r["InterfaceType"] == 24]
print(*[i for i in range(1, len(rows) + 1) if i not in loopback] + loopback)' \
  "$SCRATCH/interfaces.json")
loopback=${entries##* }
note "each entry's lines are those of lintrel-cli info --interface N (entries $entries)"
for entry in $entries; do
  choose_entry "$entry"
  shows_entry "$entry"
done

note "the lines in their colours on black, the heading in its colour over the skin"
# The first network interface that is up, as a user would look at it, else the loopback.
network=$(python3 -c '
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
up = [i for i, r in enumerate(rows, 1)
      if r["InterfaceType"] != 24 and r["OperationalStatus"] == 5]
print(up[0] if up else sys.argv[2])' "$SCRATCH/interfaces.json" "$loopback")
choose_entry "$network"
bring_to_front "$INFO" # the list's choice no longer highlighted
sleep 1.5              # a processed tick
client_shot "$INFO" "$SCRATCH/info.png"
pixel() { convert "$SCRATCH/info.png" -format '%[hex:p{'"$1,$2"'}]' info: | cut -c1-6; }
pixels_of() {
  convert "$SCRATCH/info.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "#$5" \
    -fill white -opaque "#$5" -format '%[fx:int(mean*w*h+0.5)]' info:
}
line=0
for colour in 80FFFF E0E0E0 80FFFF 00FFFF 00FF00 FF8000 00FFFF FFFF00 C0C000 E0E0E0 808080 \
  E0E0E0 E0E0E0; do
  top=$((22 + 18 * line))
  [ "$(pixel 300 $((top + 9)))" = 000000 ] || fail "line $line's background is not black"
  [ "$(pixels_of 6 "$top" 297 18 "$colour")" -gt 0 ] || fail "line $line shows no text in #$colour"
  line=$((line + 1))
done
[ "$(pixels_of 42 0 245 23 00FFFF)" -gt 0 ] || fail "the heading shows no text in #00FFFF"

note "the skin shows behind the monitor window and the information window, as decoded here"
skin_shows "$MONITOR" || fail "the monitor window does not show the skin"
skin_shows "$INFO" "Interface Information:=00ffff" || fail "the information window does not" \
  "show the skin"
# Both windows with their frames, for the README.
import -window root "$SCRATCH/screen.png"
read -r left top right bottom < <({
  frame_box "$MONITOR"
  frame_box "$INFO"
} | awk 'NR == 1 || $1 < l {l=$1} NR == 1 || $2 < t {t=$2} $3 > r {r=$3} $4 > b {b=$4}
  END {print l, t, r, b}')
convert "$SCRATCH/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
  "$SHOTS/windows-monitor-and-info.png"

note "the loopback's 50 MB show in Bytes Received within a few ticks"
choose_entry "$loopback"
sleep 1.5
info_lines "$SCRATCH/start"
push_through_loopback "$PUSHED"
grown() {
  info_lines "$SCRATCH/now"
  (($(bytes_received "$SCRATCH/now") - $(bytes_received "$SCRATCH/start") >= PUSHED))
}
wait_until 10 grown || fail "Bytes Received went from $(bytes_received "$SCRATCH/start") to" \
  "$(bytes_received "$SCRATCH/now") for $PUSHED bytes pushed"

note "the close box hides the window, whose lines stay as they were while it is hidden"
# A tick between the texts read before hiding and the window's hiding would make them differ
# from the ones it keeps; that is tried again.
for try in 1 2 3; do
  info_lines "$SCRATCH/kept"
  driver syscommand "$INFO" close
  driver wait "$INFO" 10 hidden >/dev/null || fail "the close box did not hide the window"
  info_lines "$SCRATCH/hidden"
  cmp -s "$SCRATCH/kept" "$SCRATCH/hidden" && break
  [ "$try" = 3 ] && fail "hiding changed the lines: $(diff "$SCRATCH/kept" "$SCRATCH/hidden")"
  driver click "$MONITOR" Button i
  driver wait "$INFO" 10 visible >/dev/null || fail "i did not show the window again"
done
lintrel_running || fail "the close box ended the program"
push_through_loopback "$PUSHED"
sleep 2.5 # ticks that would write the lines, were they written while hidden
info_lines "$SCRATCH/hidden"
diff "$SCRATCH/kept" "$SCRATCH/hidden" || fail "the hidden window's lines changed"

note "i shows the same window with the same lines, which the next tick refreshes"
driver click "$MONITOR" Button i
driver wait "$INFO" 10 visible >/dev/null || fail "i did not show the window again"
[ "$(info_of "$INFO" window)" = "$handle" ] || fail "the window was made anew"
[ "$(info_of "$INFO" caption)" = "$INFO" ] || fail "the caption changed"
info_lines "$SCRATCH/again"
# A tick may have come already: then the loopback's 50 MB are in it.
if ! cmp -s "$SCRATCH/kept" "$SCRATCH/again"; then
  (($(bytes_received "$SCRATCH/again") - $(bytes_received "$SCRATCH/kept") >= PUSHED)) ||
    fail "shown again, the lines are neither the kept ones nor new ones:" \
      "$(diff "$SCRATCH/kept" "$SCRATCH/again")"
fi
cp "$SCRATCH/kept" "$SCRATCH/start"
wait_until 10 grown || fail "the next ticks did not refresh Bytes Received"
shows_entry "$loopback"

note "All Interfaces: line 0 says no interface is selected, lines 1-12 keep the loopback's"
choose_entry 0
# The lines kept are taken once line 0 says so: until then a tick for the loopback may still
# change them.
none_selected() {
  info_lines "$SCRATCH/all"
  [ "$(sed -n 1p "$SCRATCH/all")" = " No interface selected." ]
}
wait_until 5 none_selected || fail "line 0 is '$(sed -n 1p "$SCRATCH/all")'"
[ "$(sed -n 5p "$SCRATCH/all" | cut -d: -f1)" = "Bytes Received" ] || fail "line 4 was cleared"
push_through_loopback "$PUSHED"
sleep 2.5
info_lines "$SCRATCH/all-later"
diff "$SCRATCH/all" "$SCRATCH/all-later" || fail "lines changed with All Interfaces chosen"

echo "PASS"
