#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No figure is cut at its label's edge, past a gigabyte a second: in a network namespace of its
# own (the desktop with it), a veth pair carries raw frames as fast as the machine sends them,
# gigabytes a second. The figures read from the screen: before the push each in its KB or bytes
# pattern; during it the top download in MB/s, where KB/s would not fit, and every other figure
# in KB or MB (the totals, which fit, in KB); every label's text ends clear of its label's right
# edge on the screen.
source "$(dirname "$0")/lib.sh"

if [ "${LINTREL_OWN_NAMESPACE:-}" != 1 ]; then
  export LINTREL_OWN_NAMESPACE=1
  unshare --net true 2>/dev/null && exec unshare --net -- "$0" "$@"
  exec unshare --net --map-root-user -- "$0" "$@"
fi
readonly pair=(lintrel0 lintrel1)
ip link set lo up
ip link add "${pair[0]}" type veth peer name "${pair[1]}" || fail "no veth pair"
for end in "${pair[@]}"; do ip link set "$end" mtu 65535 up || fail "$end did not come up"; done

readonly labels=("Received: " "Sent: " "Down: " "Up: " "Top download: " "Top upload: "
  "Avg. download: " "Avg upload: ")

# The label texts as the screen reader reads them, one a line, in the order of $labels.
figures() {
  local label
  for label in "${labels[@]}"; do label_text "$label" || return 1; done
}
matches() { grep -Eqx "$2" <<<"$1"; }

# Each label's text ends at least two pixels inside its label's right edge: a text cut there has
# its last glyph's ink on the edge. The labels' places come from the screen reader, in the
# toolkit's pixels, which at 192 dots per inch are two of the screen's; their pixels from the
# screen.
texts_clear_of_the_edge() {
  local tree inner_x inner_y inner_width x y client_width scale line place left top width height
  tree=$(read_window)
  IFS=, read -r inner_x inner_y inner_width _ \
    <<<"$(awk -F '\t' '$2 == "filler" { print $5; exit }' <<<"$tree")"
  read -r x y client_width _ <<<"$(client_geometry "$MONITOR")"
  scale=$((client_width / inner_width))
  awk -F '\t' '$2 == "label" && $3 ~ /^(Received|Sent|Down|Up|Top|Avg)/ { print $5 "\t" $3 }' \
    <<<"$tree" >"$E2E_HOME/places"
  [ "$(wc -l <"$E2E_HOME/places")" -eq 8 ] || fail "the figures' places: $(cat "$E2E_HOME/places")"
  while IFS=$'\t' read -r place line; do
    IFS=, read -r left top width height <<<"$place"
    # The rows the next label down does not cover.
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" \
      $((x + (left - inner_x) * scale)) $((y + (top - inner_y) * scale)) $((width * scale)) \
      $(((height - 1) * scale)) |
      /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
header = data.split(maxsplit=4)
width, height = int(header[1]), int(header[2])
pixels = header[4]
ink = [x for y in range(height) for x in range(width)
       if pixels[3 * (y * width + x):3 * (y * width + x) + 3] != b"\0\0\0"]
if not ink:
    sys.exit("no text shows")
if max(ink) >= width - 2:
    sys.exit("its ink reaches column %d of %d" % (max(ink), width))
' || fail "\"$line\" is cut at its label's edge"
  done <"$E2E_HOME/places"
}

# At 96 dots per inch, or as the options say (monitor_large_figures_hidpi.sh: 192).
dpi=96
[ "${1:-}" != --dpi ] || dpi=$2
desktop_start --no-tray "$@"
lintrel_start
wait_for_monitor
read -r _ _ client_width _ <<<"$(client_geometry "$MONITOR")"
[ "$client_width" = $((337 * dpi / 96)) ] ||
  fail "the client area is $client_width pixels wide, not 5055 twips at $dpi dots per inch"
wait_until 10 label_text "Received: " || fail "the figures never filled"

note "an idle pair: every figure in its KB or bytes pattern"
figures >"$E2E_HOME/figures" || fail "a figure is missing: $(cat "$E2E_HOME/figures")"
while read -r line; do
  matches "$line" '(Received|Sent): [0-9,]+ KB|(Down|Up): [0-9]+ BS|(Down|Up): [0-9]+\.[0-9]{2} KBS|(Top|Avg\.?) (down|up)load: [0-9,]+\.[0-9]{2} KB/s' ||
    fail "idle, a figure reads \"$line\""
done <"$E2E_HOME/figures"
texts_clear_of_the_edge

note "gigabytes a second through the pair"
/usr/bin/python3 - "${pair[0]}" <<'PY' &
import socket, sys
sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
sender.bind((sys.argv[1], 0))
# To everyone, of an experimental type that nothing on the other end takes.
frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"x" * (65535 - 14)
while True:
    sender.send(frame)
PY
pusher=$!
track_pid "$pusher"
# One tick that carried a gigabyte is enough: the top stays for twenty seconds.
in_megabytes() { matches "$(label_text "Top download: ")" 'Top download: [0-9,]+\.[0-9]{2} MB/s'; }
wait_until 60 in_megabytes || fail "the top stays at $(label_text "Top download: ")"
figures >"$E2E_HOME/figures" || fail "a figure is missing: $(cat "$E2E_HOME/figures")"
kill "$pusher"
note "$(tr '\n' '|' <"$E2E_HOME/figures")"
top=$(sed -n 5p "$E2E_HOME/figures" | sed 's/^[^0-9]*//; s/ .*//; s/,//g')
# Below 1,000,000 KB/s (976.56 MB/s) the text in KB/s has room in its label.
/usr/bin/python3 -c "import sys; sys.exit(float('$top') < 976.56)" ||
  fail "a top of $top MB/s, which would have fitted in KB/s"
while read -r line; do
  matches "$line" '(Received|Sent): [0-9,]+ KB|(Down|Up): [0-9]+\.[0-9]{2} [KM]BS|(Top|Avg\.?) (down|up)load: [0-9,]+\.[0-9]{2} [KM]B/s' ||
    fail "under the push, a figure reads \"$line\""
done <"$E2E_HOME/figures"
texts_clear_of_the_edge

echo "PASS: large figures"
