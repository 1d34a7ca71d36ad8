#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end of the log-on without a session manager: the desktop sends SIGTERM. The program saves
# its settings with the window's real place once more, takes its icon from the tray and ends, as
# it does when Windows ends the session; the usage it recorded reaches its database.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 has_output tray_icons || fail "no icon in the tray"

drag_window "$MONITOR" 120 80
read -r left top _ <<<"$(frame_geometry "$MONITOR")"
wait_until 5 saved_place_is "$left" "$top" || fail "the drag to $left $top was not saved"
# Gone, so that only the save on the way out can bring it back.
rm "$(settings_file)"

kill -TERM "$LINTREL_PID"
wait_until 10 eval '! kill -0 "$LINTREL_PID" 2>/dev/null' || fail "the program did not end"
wait_until 5 no_output tray_icons || fail "the icon stayed in the tray"
[ "$(setting BWLeft)" = $((left * 15)) ] || fail "BWLeft $(setting BWLeft), the window stood at $left px"
[ "$(setting BWTop)" = $((top * 15)) ] || fail "BWTop $(setting BWTop), the window stood at $top px"
# Its way out wrote the usage it had recorded, which lintrel-cli reads.
[ -s "$XDG_DATA_HOME/lintrel/usage.sqlite" ] || fail "no usage database at the session's end"
"$LINTREL_BUILD/src/cli/lintrel-cli" usage --interface lo --json >/dev/null ||
  fail "lintrel-cli usage could not read what the window wrote"

echo "PASS: the end of the session saves and ends"
