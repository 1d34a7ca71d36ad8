#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program at QT_SCALE_FACTOR 2: the about window's OK button, which the program draws
# itself, is drawn at the screen's own pixels (its caption's edges make blocks of 2 x 2 pixels
# that are not flat, where a button drawn at 1x and enlarged has every block flat); at 1.25 and
# 1.5 its pictures are kept for a look.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=1920x1080 desktop_start --no-tray

about_window() { xdotool search --onlyvisible --name '^About$' 2>/dev/null | first_lines 1; }

for scale in 1.25 1.5 2; do
  QT_SCALE_FACTOR=$scale "$LINTREL" >>"$E2E_HOME/lintrel.log" 2>&1 &
  LINTREL_PID=$!
  track_pid "$LINTREL_PID"
  wait_for_monitor
  # The A button's middle, (4710 + 315 / 2, 30 + 285 / 2) twips, in the screen's pixels.
  xdotool mousemove --window "$MONITOR" "$(awk -v s="$scale" 'BEGIN { printf "%d", 324 * s }')" \
    "$(awk -v s="$scale" 'BEGIN { printf "%d", 11 * s }')" click 1
  wait_until 10 has_output about_window || fail "no about window at scale $scale"
  ABOUT=$(about_window)
  # The OK button: 960, 1560, 2145 x 375 twips, 15 a logical pixel.
  read -r x y _ <<<"$(client_geometry "$ABOUT")"
  read -r left top width height <<<"$(awk -v s="$scale" -v x="$x" -v y="$y" \
    'BEGIN { printf "%d %d %d %d", x + 64 * s, y + 104 * s, 143 * s, 25 * s }')"
  xdotool mousemove 1800 1000
  sleep 0.5 # the button's hover face gone
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" "$left" "$top" "$width" \
    "$height" >"$E2E_HOME/ok-$scale.ppm"
  convert "$E2E_HOME/ok-$scale.ppm" "$SHOTS/linux-about-ok-$scale.png" || true
  screenshot "$ABOUT" "linux-about-$scale"
  if [ "$scale" = 2 ]; then
    uneven=$(/usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/uneven_blocks.py" \
      <"$E2E_HOME/ok-$scale.ppm")
    [ "$uneven" -gt 20 ] || fail "at scale 2 the OK button is enlarged from 1x: $uneven uneven 2x2 blocks"
    note "at scale 2 the OK button has $uneven blocks of 2x2 pixels that are not flat"
  fi
  kill "$LINTREL_PID"
  wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "the program did not end"
done
[ ! -s "$E2E_HOME/lintrel.log" ] || fail "the program wrote: $(cat "$E2E_HOME/lintrel.log")"
echo "PASS: sharp at scale 2"
