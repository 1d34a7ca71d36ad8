#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's own push button on a real window under Wine answers its access key as a dialog's
# button does: a test window holds one captioned "&Go" beside an ordinary button. Alt+G clicks it
# wherever the focus is in the window; G alone while the focus is on a control that takes no
# typing, the Go button itself or the other button, in either case; Space and Return click it
# while it has the focus, as a push button takes them, and other keys do not; the button shows
# its focused look after the key.
source "$(dirname "$0")/common.bash"

HOST="$LINTREL_BUILD/tests/e2e/lintrel_command_host.exe"
GO="Go"

clicks() { tr -d '\r' <"$SCRATCH/clicks" | grep -c '^Click$' || true; }
clicks_are() { [ "$(clicks)" -eq "$1" ]; }
go_look_is() {
  import -window "$(xdotool search --name "^$GO\$" | first_lines 1)" -crop 72x25+20+30 +repage \
    -depth 8 ppm:- 2>/dev/null |
    python3 "$LINTREL_SOURCE/tests/e2e/button_look.py" "$LINTREL_SOURCE/assets/button" "$@" \
      >"$SCRATCH/look"
}
# The key goes to the window with the input, as the keyboard's would.
press() { xdotool key "$@"; }

desktop_start
"$WINE_RUN" "$HOST" >"$SCRATCH/clicks" 2>"$SCRATCH/host.log" &
track $!
driver wait "$GO" 60 visible >/dev/null || fail "the test window did not appear"
bring_to_front "$GO"
xdotool mousemove 1000 20

note "Alt+G with the focus on the other button"
driver click "$GO" Button Other
sleep 0.5
press alt+g
wait_until 5 clicks_are 1 || fail "Alt+G gave $(clicks) clicks"
wait_until 5 go_look_is Selected 1 0 || fail "after Alt+G the button is not Selected:
$(cat "$SCRATCH/look")"

note "G alone on the focused Go button, either case"
press g
wait_until 5 clicks_are 2 || fail "G gave $(clicks) clicks in all"
press shift+g
wait_until 5 clicks_are 3 || fail "Shift+G gave $(clicks) clicks in all"

note "Space and Return click the focused button, other keys do not"
press space
wait_until 5 clicks_are 4 || fail "Space gave $(clicks) clicks in all"
press Return
wait_until 5 clicks_are 5 || fail "Return gave $(clicks) clicks in all"
press alt+h h
sleep 1
clicks_are 5 || fail "other keys gave $(clicks) clicks in all"

note "G alone with the focus on the other button, which takes no typing"
driver click "$GO" Button Other
sleep 0.5
press g
wait_until 5 clicks_are 6 || fail "G on the other button gave $(clicks) clicks in all"

echo "PASS: access key"
