#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on sway, headless, as a user of sway would run it (sway refuses root: every
# program of the session runs as "nobody"), with waybar's tray started after it: the program
# chooses native Wayland, says once on standard error why its place and stacking are the
# compositor's and prints nothing else; its app id is the desktop entry's; the tray icon comes
# to waybar though waybar started later; a close keeps the place the settings hold, which sway
# never told; and the sway rule of the README puts it at that place, floating and sticky.
source "$(dirname "$0")/lib.sh"
for tool in sway swaymsg waybar grim setpriv dbus-daemon gdbus; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done

SESSION_ENV=(WAYLAND_DISPLAY=wayland-1 XDG_CURRENT_DESKTOP=sway)
user_session_start

printf 'output HEADLESS-1 resolution 1280x800\n' | in_home sway.conf
(as_user env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$E2E_HOME/sway.conf" >"$E2E_HOME/sway.log" 2>&1) &
track_pid $!
sway_socket() { ls "$E2E_HOME"/sway-ipc.*.sock 2>/dev/null | first_lines 1; }
wait_until 20 has_output sway_socket || fail "sway did not start: $(tail -5 "$E2E_HOME/sway.log")"
SESSION_ENV+=("SWAYSOCK=$(sway_socket)")

# The monitor window's container in sway's tree: "x y sticky app_id", the place its frame's
# top-left corner's (that of its title bar), or nothing.
window_in_tree() {
  as_user swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "io.github.lintrel.Lintrel" and node.get("name") == "Quen Lintrel":
        rect = node["deco_rect"]  # the title bar: the top-left corner of the frame
        print(rect["x"], rect["y"], str(node["sticky"]).lower(), node["app_id"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
lintrel_as_user() {
  # A DISPLAY of sway's XWayland does not lead the program there.
  (as_user env DISPLAY=:0 "$USER_LINTREL" >"$E2E_HOME/lintrel.log" 2>&1) &
  LINTREL_PID=$!
  track_pid "$LINTREL_PID"
  wait_until 20 has_output window_in_tree || fail "no window in sway's tree: $(cat "$E2E_HOME/lintrel.log")"
}
shoot() { as_user grim "$E2E_HOME/$1.png" && cp "$E2E_HOME/$1.png" "$SHOTS/$1.png"; }

# A place saved at 300, 200 pixels (15 twips a pixel).
user_settings 4500 3000
saved=$(cat "$E2E_HOME/config/Lintrel/Lintrel.ini")
lintrel_as_user
read -r x y sticky app_id <<<"$(window_in_tree)"
note "without a rule sway puts the window at $x, $y (sticky $sticky), app id $app_id"
wait_until 5 grep -F 'for_window [app_id="io.github.lintrel.Lintrel"]' "$E2E_HOME/lintrel.log" ||
  fail "the program did not say what Wayland costs it"
[ "$(wc -l <"$E2E_HOME/lintrel.log")" -eq 2 ] ||
  fail "standard error holds more than the notice: $(cat "$E2E_HOME/lintrel.log")"

# waybar, whose tray is the StatusNotifierWatcher, started after the program.
printf '{"position": "top", "height": 26, "modules-right": ["tray"], "tray": {"spacing": 4}}\n' |
  in_home waybar.json
started=$(date +%s%3N)
(as_user waybar -c "$E2E_HOME/waybar.json" >"$E2E_HOME/waybar.log" 2>&1) &
track_pid $!
tray_items() {
  as_user gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems
}
item_in_tray() { tray_items | grep -F "StatusNotifierItem-$LINTREL_PID-"; }
wait_until 20 item_in_tray ||
  fail "the icon never came to waybar's tray: $(tray_items 2>&1)"
note "waybar, started after the program, has its icon $(($(date +%s%3N) - started)) ms after its start"
sleep 1 # waybar draws the icon
shoot sway-waybar

# A close asks the program to hide; it saves, and the place sway never told stays as saved.
as_user swaymsg '[app_id="io.github.lintrel.Lintrel"] kill' >/dev/null
wait_until 10 no_output window_in_tree || fail "the close did not hide the window"
[ "$(cat "$E2E_HOME/config/Lintrel/Lintrel.ini")" = "$saved" ] ||
  fail "the close saved a place the program could not learn: $(cat "$E2E_HOME/config/Lintrel/Lintrel.ini")"
note "closed: the settings still hold 300, 200"
kill "$LINTREL_PID"
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "the program did not end"

# The README's rule, in sway's config as a user writes it.
printf 'output HEADLESS-1 resolution 1280x800\nfor_window [app_id="io.github.lintrel.Lintrel"] floating enable, sticky enable, move position 300 200\n' |
  in_home sway.conf
as_user swaymsg reload >/dev/null
lintrel_as_user
placed_by_rule() { window_in_tree | grep '^300 200 true '; }
wait_until 10 placed_by_rule ||
  fail "with the rule the window stands at $(window_in_tree)"
note "with the README's rule: at 300, 200, sticky"
shoot sway-rule

# At an output scale of 2 the window is drawn at the output's own pixels: its texts' edges make
# blocks of 2 x 2 pixels that are not flat, where XWayland on sway enlarges 1x pixels.
as_user swaymsg output HEADLESS-1 scale 2 >/dev/null
scaled() { as_user swaymsg -t get_outputs | grep -q '"scale": 2.0'; }
wait_until 10 scaled || fail "the output scale did not take"
sleep 1 # the window drawn anew at the new scale
# The client area below the title bar, in sway's logical pixels; grim takes it at the output's
# scale, 2 pixels to each.
read -r x y _ <<<"$(window_in_tree)"
as_user grim -g "$((x + 2)),$((y + 30)) 330x90" "$E2E_HOME/scaled.png"
uneven=$(convert "$E2E_HOME/scaled.png" ppm:- |
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/uneven_blocks.py")
[ "$uneven" -gt 100 ] || fail "at scale 2 the window is enlarged from 1x: $uneven uneven blocks"
note "at output scale 2: $uneven blocks of 2x2 pixels that are not flat"
shoot sway-scale-2

echo "PASS: sway"
