#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program at QT_SCALE_FACTOR 1, 1.25, 1.5 and 2: the "Transparent" caption lies inside
# its sky-blue box with at least one clear column of the box right of its ink, read from the
# screen's pixels column by column.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=1920x1080 desktop_start --no-tray

for scale in 1 1.25 1.5 2; do
  QT_SCALE_FACTOR=$scale "$LINTREL" >>"$E2E_HOME/lintrel.log" 2>&1 &
  LINTREL_PID=$!
  track_pid "$LINTREL_PID"
  wait_for_monitor
  # lblAuto: 3330, 60, 1305, 285 twips, 15 a logical pixel. The band runs from two pixels left of
  # the box to three right of it, from a pixel below its top to a pixel above its bottom.
  read -r x y _ <<<"$(client_geometry "$MONITOR")"
  read -r left top width height <<<"$(awk -v s="$scale" -v x="$x" -v y="$y" 'BEGIN {
    l = int(222 * s) - 2; r = int(309 * s) + 3; t = int(4 * s) + 1; b = int(23 * s) - 1
    printf "%d %d %d %d", x + l, y + t, r - l, b - t }')"
  xdotool mousemove 1800 1000
  # Read again until the box and its caption have been drawn.
  caption_shot() {
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" "$left" "$top" "$width" \
      "$height" >"$E2E_HOME/caption-$scale.ppm" &&
      /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/caption_room.py" 92D8F5 \
        <"$E2E_HOME/caption-$scale.ppm" >"$E2E_HOME/room"
  }
  wait_until 10 caption_shot || fail "at scale $scale: $(cat "$E2E_HOME/room")"
  convert "$E2E_HOME/caption-$scale.ppm" "$SHOTS/linux-caption-$scale.png" || true
  room=$(cat "$E2E_HOME/room")
  note "at scale $scale the caption has $room clear columns of its box right of it"
  [ "$room" -ge 1 ] || fail "at scale $scale the caption touches its box's right edge"
  kill "$LINTREL_PID"
  wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "the program did not end"
done
[ ! -s "$E2E_HOME/lintrel.log" ] || fail "the program wrote: $(cat "$E2E_HOME/lintrel.log")"
echo "PASS"
