#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The monitor window of the real program under Wine, as it comes up: its version record, caption,
# interface list against the terminal view's reading of the same table, client size, every
# control where the layout table puts it and in its colours, the tray icon, its place above other
# windows; and a second copy that ends at once without a window of its own.
source "$(dirname "$0")/common.bash"

desktop_start
lintrel_start

note "the program file carries its version record: Quen Lintrel 1.0.0.44"
driver version "$APP_DIR/Lintrel.exe" >"$SCRATCH/version"
grep -qx 'file_version=1.0.0.44' "$SCRATCH/version" || fail "version: $(cat "$SCRATCH/version")"
grep -qx 'product_name=Quen Lintrel' "$SCRATCH/version" || fail "version: $(cat "$SCRATCH/version")"

note "the caption is the product name and the tray holds the icon"
[ "$(info_of "$MONITOR" caption)" = "$MONITOR" ] || fail "caption '$(info_of "$MONITOR" caption)'"
wait_until 10 tray_has_icon || fail "no icon in the tray"

note "the client area is 5055 x 1500 twips, 337 x 100 pixels at 96 dpi"
size="$(info_of "$MONITOR" client_width)x$(info_of "$MONITOR" client_height)"
[ "$size" = 337x100 ] || fail "client area $size pixels"

note "the list holds All Interfaces and one entry per interface of the reading, All Interfaces chosen"
"$WINE_RUN" "$CLI" interfaces --json >"$SCRATCH/interfaces.json" || fail "lintrel-cli failed"
python3 - "$SCRATCH/interfaces.json" >"$SCRATCH/expected" <<'EOF'
import json, sys
print("item=All Interfaces")
for row in json.load(open(sys.argv[1], encoding="utf-8")):
    # the description and one blank, cut before the NUL that ends the table's descriptions, as
    # the JSON cuts them
    print("item=" + row["InterfaceDescription"] + " ")
EOF
driver items "$MONITOR" >"$SCRATCH/items"
diff <(grep '^item=' "$SCRATCH/items") "$SCRATCH/expected" || fail "the list differs from the reading"
grep -qx 'selected=0' "$SCRATCH/items" || fail "the chosen entry is not All Interfaces"
[ "$(grep -c '^item=' "$SCRATCH/items")" -ge 2 ] || fail "the reading found no interface"

note "every control stands where the layout table puts it (twips / 15 at 96 dpi)"
driver children "$MONITOR" | awk -F '\t' '{print $1, $3}' | sort >"$SCRATCH/children"
# name, class, left, top, width, height in twips
while read -r name class left top width height; do
  want="$class $((left / 15)),$((top / 15)),$((width / 15)),$((height / 15))"
  grep -qx "$want" "$SCRATCH/children" || fail "$name is not at $want: $(cat "$SCRATCH/children")"
done <<'EOF'
cmbInterfaces ComboBox 30 0 3045 345
cmdInfo Button 3060 0 315 315
chkTransparent Button 3390 90 195 165
lblAuto Static 3330 60 1305 285
cmdAbout Button 4710 30 315 285
lblDownloadSpeedTop Static 30 360 2475 285
lblUploadSpeedTop Static 30 630 2475 285
lblDownloadSpeedAverage Static 30 900 2475 285
lblUploadSpeedAverage Static 30 1170 2475 285
lblRecv Static 2550 360 2475 285
lblSent Static 2550 630 2475 285
lblDSpeed Static 2550 900 2475 285
lblUSpeed Static 2550 1170 2475 285
EOF

note "the controls show their colours: backgrounds, and text in the table's colour"
wait_until 15 labels_filled || fail "the labels stay empty"
sleep 0.5
client=$(xdotool search --name "^$MONITOR\$" | first_lines 1)
import -window "$client" "$SCRATCH/client.png"
pixel() { convert "$SCRATCH/client.png" -format '%[hex:p{'"$1,$2"'}]' info: | cut -c1-6; }
# Counts the pixels of exactly one colour inside a rectangle of the client area.
pixels_of() {
  convert "$SCRATCH/client.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "#$5" \
    -fill white -opaque "#$5" -format '%[fx:int(mean*w*h+0.5)]' info:
}
# name, left, top, width, height in pixels; a background point inside; background; text colour
while read -r name left top width height bx by back fore; do
  [ "$(pixel "$bx" "$by")" = "$back" ] || fail "$name background is $(pixel "$bx" "$by"), wanted $back"
  [ "$(pixels_of "$left" "$top" "$width" "$height" "$fore")" -gt 0 ] ||
    fail "$name shows no text in #$fore"
done <<'EOF'
cmbInterfaces 2 0 203 23 150 12 000000 C0C0C0
lblAuto 222 4 87 19 307 21 92D8F5 FFFFFF
lblDownloadSpeedTop 2 24 165 19 165 41 000000 80FFFF
lblUploadSpeedTop 2 42 165 19 165 59 000000 FFFF00
lblDownloadSpeedAverage 2 60 165 19 165 77 000000 00FFFF
lblUploadSpeedAverage 2 78 165 19 165 95 000000 FFFF00
lblRecv 170 24 165 19 333 41 000000 00FF00
lblSent 170 42 165 19 333 59 000000 FF8000
lblDSpeed 170 60 165 19 333 77 000000 00FF00
lblUSpeed 170 78 165 19 333 95 000000 FF8000
EOF
screenshot windows-monitor

note "the window stands above ordinary windows"
[ "$(info_of "$MONITOR" topmost)" = 1 ] || fail "the window is not topmost"
xprop -id "$client" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
  fail "the window manager was not told to keep the window above"

note "a second copy ends at once, and no second window appears meanwhile"
"$WINE_RUN" "$APP_DIR/Lintrel.exe" >"$SCRATCH/second.log" 2>&1 &
second=$!
track "$second"
for _ in $(seq 40); do
  [ "$(driver count "$MONITOR")" = 1 ] || fail "a second window appeared"
  kill -0 "$second" 2>/dev/null || break
  sleep 0.25
done
kill -0 "$second" 2>/dev/null && fail "the second copy is still running"
status=0
wait "$second" || status=$?
[ "$status" = 0 ] || fail "the second copy ended with status $status"
lintrel_running || fail "the first copy ended too"

echo "PASS"
