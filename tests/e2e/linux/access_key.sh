#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's own push button on a real window answers its access key: a test window holds one
# captioned "&Go" beside an ordinary button. Alt+G clicks it wherever the focus is in the window,
# G alone while the button has the focus, in either case; Space and Return click it while it has
# the focus, as a push button takes them, and other keys do not; the button shows its focused
# look after the key, with the G underlined in its caption.
source "$(dirname "$0")/lib.sh"

readonly host="$LINTREL_BUILD/tests/e2e/lintrel_command_host"

go_window() { xdotool search --onlyvisible --name '^Go$' 2>/dev/null | first_lines 1; }
clicks() { grep -c '^Click$' "$E2E_HOME/clicks" || true; }
clicks_are() { [ "$(clicks)" -eq "$1" ]; }
# The ordinary button, at 1620, 450 twips; the Go button at 300, 450, 1080 x 375.
press_other() { xdotool mousemove --window "$GO" 140 40 click 1; }
go_look_is() {
  local x y
  read -r x y _ <<<"$(client_geometry "$GO")"
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" $((x + 20)) $((y + 30)) 72 25 |
    /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/button_look.py" \
      "$LINTREL_SOURCE/assets/button" "$@" >"$E2E_HOME/look"
}

desktop_start --no-tray
"$host" >"$E2E_HOME/clicks" 2>"$E2E_HOME/host.log" &
track_pid $!
wait_until 20 has_output go_window || fail "the test window did not appear"
GO=$(go_window)
xdotool mousemove --sync 1100 700

note "Alt+G with the focus on the other button"
press_other
sleep 0.5
xdotool key --window "$GO" alt+g
wait_until 5 clicks_are 1 || fail "Alt+G gave $(clicks) clicks"
# The key focused the button and clicked it; the pointer lies elsewhere.
wait_until 5 go_look_is Selected 1 0 || fail "after Alt+G the button is not Selected:
$(cat "$E2E_HOME/look")"

note "G alone on the focused button, either case"
xdotool key --window "$GO" g
wait_until 5 clicks_are 2 || fail "G gave $(clicks) clicks in all"
xdotool key --window "$GO" shift+g
wait_until 5 clicks_are 3 || fail "Shift+G gave $(clicks) clicks in all"

note "Space and Return click the focused button, other keys do not"
xdotool key --window "$GO" space
wait_until 5 clicks_are 4 || fail "Space gave $(clicks) clicks in all"
xdotool key --window "$GO" Return
wait_until 5 clicks_are 5 || fail "Return gave $(clicks) clicks in all"
xdotool key --window "$GO" alt+h h
sleep 1
clicks_are 5 || fail "other keys gave $(clicks) clicks in all"

echo "PASS: access key"
