#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No figure of the real program under Wine is cut or wrapped in its label, past a gigabyte a
# second, on a screen of 192 dots per inch (7.5 twips per pixel; a prefix of its own set to that
# scaling): in a network namespace of its own (the desktop and Wine with it), a veth pair carries
# raw frames as fast as the machine sends them. The figures read from the windows' texts: before
# the push each in its KB or bytes pattern; during it the top download in MB/s, where KB/s would
# not fit, and every other figure in KB or MB. On the screen each label's text ends clear of its
# right edge, on its first line (a static control wraps what it cannot fit).
export WINEPREFIX="${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}/wineprefix-192dpi"
if [ "${LINTREL_OWN_NAMESPACE:-}" != 1 ]; then
  export LINTREL_OWN_NAMESPACE=1
  unshare --net true 2>/dev/null && exec unshare --net -- "$0" "$@"
  exec unshare --net --map-root-user -- "$0" "$@"
fi
source "$(dirname "$0")/common.bash"

readonly pair=(lintrel0 lintrel1)
ip link set lo up
ip link add "${pair[0]}" type veth peer name "${pair[1]}" || fail "no veth pair"
for end in "${pair[@]}"; do ip link set "$end" mtu 65535 up || fail "$end did not come up"; done

"$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
  >/dev/null 2>&1 || fail "could not set the prefix to 192 dpi"

readonly labels=("Received:" "Sent:" "Down:" "Up:" "Top download:" "Top upload:"
  "Avg. download:" "Avg upload:")
figures() {
  local label
  for label in "${labels[@]}"; do
    [ -n "$(label_text "$label")" ] || return 1
    label_text "$label"
  done
}
matches() { grep -Eqx "$2" <<<"$1"; }

# Each label's text on the screen: clear of the label's two rightmost columns, and nothing in
# the rows a second line would take (from two thirds of the label's height down). The labels'
# places come from the driver, their pixels from the screen.
texts_clear_of_the_edge() {
  local client place line left top width height
  client=$(xdotool search --name "^$MONITOR\$" | first_lines 1)
  driver children "$MONITOR" |
    awk -F '\t' '$1 == "Static" && $4 ~ /^(Received|Sent|Down|Up|Top|Avg)/ { print $3 "\t" $4 }' \
      >"$SCRATCH/places"
  [ "$(wc -l <"$SCRATCH/places")" -eq 8 ] || fail "the figures' places: $(cat "$SCRATCH/places")"
  while IFS=$'\t' read -r place line; do
    IFS=, read -r left top width height <<<"$place"
    # The rows the next label down does not cover.
    import -window "$client" -crop "${width}x$((height - 2))+$left+$top" +repage -depth 8 \
      ppm:- 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = header[4]
ink = [(x, y) for y in range(height) for x in range(width)
       if pixels[3 * (y * width + x):3 * (y * width + x) + 3] != b"\0\0\0"]
if not ink:
    sys.exit("no text shows")
right = max(x for x, _ in ink)
if right >= width - 2:
    sys.exit("its ink reaches column %d of %d" % (right, width))
low = max(y for _, y in ink)
if low >= (height + 2) * 2 // 3:
    sys.exit("ink on row %d of %d: a second line" % (low, height + 2))
' || fail "\"$line\" is cut or wrapped in its label"
  done <"$SCRATCH/places"
}

desktop_start
lintrel_start
wait_until 15 labels_filled || fail "the labels stay empty"
place=$(driver children "$MONITOR" | awk -F '\t' '$4 ~ /^Received/ { print $3 }')
[ "$place" = "340,48,330,38" ] || fail "lblRecv stands at $place, not at 340,48,330,38 as at 192 dpi"

note "an idle pair: every figure in its KB or bytes pattern"
figures >"$SCRATCH/figures" || fail "a figure is missing: $(cat "$SCRATCH/figures")"
while read -r line; do
  matches "$line" '(Received|Sent): [0-9,]+ KB|(Down|Up): [0-9]+ BS|(Down|Up): [0-9]+\.[0-9]{2} KBS|(Top|Avg\.?) (down|up)load: [0-9,]+\.[0-9]{2} KB/s' ||
    fail "idle, a figure reads \"$line\""
done <"$SCRATCH/figures"
texts_clear_of_the_edge

note "gigabytes a second through the pair"
python3 - "${pair[0]}" <<'PY' &
import socket, sys
sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
sender.bind((sys.argv[1], 0))
# To everyone, of an experimental type that nothing on the other end takes.
frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"x" * (65535 - 14)
while True:
    sender.send(frame)
PY
pusher=$!
track "$pusher"
# One tick that carried a gigabyte is enough: the top stays for twenty seconds.
in_megabytes() { matches "$(label_text "Top download:")" 'Top download: [0-9,]+\.[0-9]{2} MB/s'; }
wait_until 60 in_megabytes || fail "the top stays at $(label_text "Top download:")"
figures >"$SCRATCH/figures" || fail "a figure is missing: $(cat "$SCRATCH/figures")"
kill "$pusher"
note "$(tr '\n' '|' <"$SCRATCH/figures")"
while read -r line; do
  matches "$line" '(Received|Sent): [0-9,]+ KB|(Down|Up): [0-9]+\.[0-9]{2} [KM]BS|(Top|Avg\.?) (down|up)load: [0-9,]+\.[0-9]{2} [KM]B/s' ||
    fail "under the push, a figure reads \"$line\""
done <"$SCRATCH/figures"
texts_clear_of_the_edge
screenshot windows-monitor-large-figures-192dpi

echo "PASS: large figures"
