#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on two monitors side by side (RandR monitors LEFT and RIGHT of one X screen):
# a place saved on RIGHT comes back on RIGHT; RIGHT unplugged while running, and then LEFT's
# resolution lowered, each bring the window whole onto what is left at once, and neither writes
# the settings.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=3840x1080 desktop_start --no-tray
xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "the X server did not take two monitors"

# 15 twips a pixel: the frame's corner at 2120, 300, on RIGHT.
mkdir -p "$(dirname "$(settings_file)")"
printf '[General]\nBWTop=4500\nBWLeft=31800\nConnectionIndex=0\nTransparent=False\n' \
  >"$(settings_file)"
saved=$(cat "$(settings_file)")
lintrel_start
wait_for_monitor
frame_place() { frame_geometry "$MONITOR" | awk '{print $1, $2}'; }
frame_at() { [ "$(frame_place)" = "$1" ]; }
wait_until 10 frame_at "2120 300" || fail "the place saved on RIGHT came back at $(frame_place)"
note "the place saved on RIGHT came back on RIGHT"
read -r _ _ width _ <<<"$(frame_geometry "$MONITOR")"

xrandr --delmonitor RIGHT >/dev/null
wait_until 10 frame_at "$((1920 - width)) 300" ||
  fail "with RIGHT gone the window stands at $(frame_place), $width wide"
note "RIGHT unplugged: the window moved onto LEFT, at $(frame_place)"

# A monitor is given a new size as a new monitor of the same name.
xrandr --delmonitor LEFT >/dev/null
xrandr --setmonitor LEFT 800/211x600/159+0+0 screen >/dev/null
wait_until 10 frame_at "$((800 - width)) 300" ||
  fail "with LEFT at 800x600 the window stands at $(frame_place)"
note "LEFT lowered to 800x600: the window moved to $(frame_place)"

[ "$(cat "$(settings_file)")" = "$saved" ] || fail "bringing the window back wrote the settings"
note "the settings still hold the place on RIGHT"
