#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on two monitors side by side (RandR monitors LEFT and RIGHT of one X screen,
# which Wine reports as two monitors): a place saved on RIGHT comes back on RIGHT, and a place on
# no monitor is brought onto the nearest one, moved only as far as it takes to be seen whole.
export WINEPREFIX="${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}/wineprefix-monitors"
source "$(dirname "$0")/common.bash"

# Wine's RandR handler counts the X server's CRTCs, of which Xvfb has one; with it off, Wine asks
# the server's Xinerama, which answers with the RandR monitors.
"$WINE_RUN" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f \
  >/dev/null 2>&1 || fail "could not turn Wine's RandR handler off"
E2E_SCREEN=3840x1080 desktop_start
xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
driver monitors >"$SCRATCH/monitors"
[ "$(cut -f 1 "$SCRATCH/monitors" | tr '\n' ,)" = "0 0 1920 1080,1920 0 3840 1080," ] ||
  fail "Wine reports the monitors $(tr '\n\t' ',:' <"$SCRATCH/monitors") (is libxinerama1:i386 installed?)"
read -r _ _ _ _ right_left right_top right_right right_bottom < <(sed -n 2p "$SCRATCH/monitors")
read -r _ _ _ _ left_left _ _ _ < <(sed -n 1p "$SCRATCH/monitors")
note "Wine reports LEFT and RIGHT, RIGHT's work area $right_left,$right_top-$right_right,$right_bottom"

# The window's outer size, from a first start at a place wholly on RIGHT.
place_is() { [ "$(info_of "$MONITOR" left),$(info_of "$MONITOR" top)" = "$1" ]; }
start_at() {
  printf '[General]\r\nBWTop=%d\r\nBWLeft=%d\r\nConnectionIndex=0\r\nTransparent=False\r\n' \
    "$(($2 * 15))" "$(($1 * 15))" >"$SETTINGS"
  lintrel_start
}
stop() {
  stop_pids "$LINTREL_PID"
  wait_until 20 lintrel_ended || fail "the program did not end"
}

start_at 2120 300
wait_until 10 place_is "2120,300" ||
  fail "the place saved on RIGHT came back at $(info_of "$MONITOR" left),$(info_of "$MONITOR" top)"
note "the place saved on RIGHT came back on RIGHT"
width=$(info_of "$MONITOR" width) height=$(info_of "$MONITOR" height)
stop

# Saved place (pixels), where it comes back: off RIGHT's right edge, below RIGHT, left of LEFT.
while read -r left top want; do
  start_at "$left" "$top"
  wait_until 10 place_is "$want" ||
    fail "$left,$top came back at $(info_of "$MONITOR" left),$(info_of "$MONITOR" top), not $want"
  note "the place $left,$top on no monitor came back at $want"
  stop
done <<TABLE
5000 300 $((right_right - width)),300
2500 1500 2500,$((right_bottom - height))
-900 300 $left_left,300
TABLE
echo "PASS"
