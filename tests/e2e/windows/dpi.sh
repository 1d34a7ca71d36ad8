#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on screens of 120 and 192 dots per inch, in a Wine prefix of its own set to
# each scaling in turn: the layout's twips become that screen's pixels, client area and every
# control, while the skin behind the monitor window and the information window stays one picture
# pixel on one screen pixel; the tray icon's clicks, which arrive as pixel coordinates, still
# restore the window.
export WINEPREFIX="${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}/wineprefix-dpi"
source "$(dirname "$0")/common.bash"

desktop_start
for dpi in 120 192; do
  "$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || fail "could not set the prefix to $dpi dpi"
  lintrel_start

  # Twips to pixels at this dpi, rounded as the system's MulDiv does.
  pixels() { echo $(((($1) * dpi + 720) / 1440)); }

  note "at $dpi dpi the client area of 5055 x 1500 twips is $(pixels 5055) x $(pixels 1500) pixels"
  size="$(info_of "$MONITOR" client_width)x$(info_of "$MONITOR" client_height)"
  [ "$size" = "$(pixels 5055)x$(pixels 1500)" ] || fail "client area $size pixels"

  note "every control stands where the layout table puts it, in $dpi-dpi pixels"
  driver children "$MONITOR" | awk -F '\t' '{print $1, $3}' | sort >"$SCRATCH/children"
  while read -r name class left top width height; do
    want="$class $(pixels "$left"),$(pixels "$top"),$(pixels "$width"),$(pixels "$height")"
    grep -qx "$want" "$SCRATCH/children" || fail "$name is not at $want: $(cat "$SCRATCH/children")"
  done <<'TABLE'
  cmbInterfaces ComboBox 30 0 3045 345
  cmdInfo Button 3060 0 315 315
  chkTransparent Button 3390 90 195 165
  lblAuto Static 3330 60 1305 285
  cmdAbout Button 4710 30 315 285
  lblDownloadSpeedTop Static 30 360 2475 285
  lblRecv Static 2550 360 2475 285
  lblUSpeed Static 2550 1170 2475 285
TABLE
  wait_until 15 labels_filled || fail "the labels stay empty"
  screenshot "windows-monitor-${dpi}dpi"

  note "the skin is not scaled: one picture pixel on one screen pixel in both windows"
  skin_shows "$MONITOR" || fail "the monitor window does not show the skin unscaled"
  driver click "$MONITOR" Button i
  driver wait "$INFO" 10 visible >/dev/null || fail "i did not show the information window"
  size="$(info_of "$INFO" client_width)x$(info_of "$INFO" client_height)"
  [ "$size" = "$(pixels 4620)x$(pixels 3960)" ] || fail "information window's client area $size"
  move_window "$INFO" 0 300 # clear of the monitor window, which stays above it
  skin_shows "$INFO" "Interface Information:=00ffff" ||
    fail "the information window does not show the skin unscaled"

  note "minimised, the window comes back with a left click on the tray icon"
  wait_until 10 tray_has_icon || fail "no icon in the tray"
  driver syscommand "$MONITOR" minimize
  driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
  tray_click 1
  driver wait "$MONITOR" 10 visible >/dev/null || fail "the icon's click did not restore the window"
  stop_pids "$LINTREL_PID"
  wait_until 20 lintrel_ended || fail "the program did not end"
done

echo "PASS"
