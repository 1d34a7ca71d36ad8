#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program at 96, 120 and 192 dots per inch, in a Wine prefix of its own set to each in
# turn: the "Transparent" caption lies inside its sky-blue box with at least one clear column of
# the box right of its ink, read from the screen's pixels column by column.
export WINEPREFIX="${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}/wineprefix-caption"
source "$(dirname "$0")/common.bash"

desktop_start
for dpi in 96 120 192; do
  "$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || fail "could not set the prefix to $dpi dpi"
  lintrel_start
  # Twips to pixels, rounded as the system's MulDiv does.
  pixels() { echo $(((($1) * dpi + 720) / 1440)); }
  [ "$(info_of "$MONITOR" client_width)" = "$(pixels 5055)" ] ||
    fail "the program does not run at $dpi dpi: $(info_of "$MONITOR" client_width) pixels wide"
  # lblAuto: 3330, 60, 1305, 285 twips. The band runs from two pixels left of the box to three
  # right of it, from a pixel below its top to a pixel above its bottom.
  left=$(($(pixels 3330) - 2)) top=$(($(pixels 60) + 1))
  width=$(($(pixels 1305) + 5)) height=$(($(pixels 285) - 2))
  caption_shot() {
    client_shot "$MONITOR" "$SCRATCH/monitor-$dpi.png" &&
      convert "$SCRATCH/monitor-$dpi.png" -crop "${width}x${height}+$left+$top" +repage \
        ppm:"$SCRATCH/caption-$dpi.ppm" &&
      python3 "$LINTREL_SOURCE/tests/e2e/caption_room.py" 92D8F5 \
        <"$SCRATCH/caption-$dpi.ppm" >"$SCRATCH/room"
  }
  wait_until 15 caption_shot || fail "at $dpi dpi: $(cat "$SCRATCH/room")"
  convert "$SCRATCH/caption-$dpi.ppm" "$SHOTS/windows-caption-$dpi.png" || true
  room=$(cat "$SCRATCH/room")
  note "at $dpi dpi the caption has $room clear columns of its box right of it"
  [ "$room" -ge 1 ] || fail "at $dpi dpi the caption touches its box's right edge"
  stop_pids "$LINTREL_PID"
  wait_until 20 lintrel_ended || fail "the program did not end"
done
echo "PASS"
