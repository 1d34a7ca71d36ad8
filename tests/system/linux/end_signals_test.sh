#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The signals that end the session without a session manager (SIGTERM, SIGHUP at a log-out;
# SIGINT from Ctrl+C in the terminal that started the program): each saves the settings and ends
# the program, as Windows' end of the session does. Qt's off-screen platform stands in for the
# display, so this runs anywhere.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"

for signal in TERM HUP INT; do
  note "SIG$signal"
  rm -rf "${XDG_CONFIG_HOME:?}/Lintrel"
  QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>"$scratch/err" &
  pid=$!
  started+=("$pid")
  wait_until 20 catches_term "$pid" || fail "the program did not start: $(cat "$scratch/err")"

  kill -"$signal" "$pid"
  status=0
  wait_until 10 eval '! kill -0 "$pid" 2>/dev/null' || fail "SIG$signal did not end the program"
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "SIG$signal ended it with status $status"
  ini="$XDG_CONFIG_HOME/Lintrel/Lintrel.ini"
  [ -f "$ini" ] || fail "SIG$signal ended it without saving"
  for key in BWTop BWLeft ConnectionIndex Transparent; do
    grep -q "^$key=" "$ini" || fail "SIG$signal saved no $key: $(cat "$ini")"
  done
done

echo "PASS: SIGTERM, SIGHUP and SIGINT save the settings and end the program"
