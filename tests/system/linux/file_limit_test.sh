#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a limit of open files too small for its window (9 to 16, where the
# toolkit would abort or hang on the X connection): it ends at once with one line on standard
# error and status 1, whatever SIGTERM finds. A soft limit that small below a larger hard one is
# raised, and the program starts, as it does under the usual limit. On an X server of its own, so
# that the toolkit really starts where the program lets it.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"

mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/displayfd" \
  >"$scratch/xvfb.log" 2>&1 &
started+=("$!")
read -r -t 20 number <"$scratch/displayfd" || fail "Xvfb did not start"
export DISPLAY=":$number"

for limit in $(seq 9 16); do
  note "ulimit -n $limit, hard and soft"
  status=0
  (
    ulimit -n "$limit"
    exec timeout -s KILL 20 "$program"
  ) >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  line="lintrel: the window needs 64 open files, and this process may open only $limit (ulimit -n)"
  [ "$status" = 1 ] || fail "status $status, wanted 1; it said: $(cat "$scratch/err")"
  [ "$(cat "$scratch/err")" = "$line" ] || fail "it said: $(cat "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "it printed: $(cat "$scratch/out")"
done

# Started as a user's session starts it; ended with SIGTERM, which saves the settings.
start_and_end() {
  rm -rf "${XDG_CONFIG_HOME:?}/Lintrel"
  (
    eval "$1"
    exec "$program"
  ) >/dev/null 2>"$scratch/err" </dev/null &
  pid=$!
  started+=("$pid")
  wait_until 20 catches_term "$pid" || fail "the window did not start: $(cat "$scratch/err")"
  [ ! -s "$scratch/err" ] || fail "it said: $(cat "$scratch/err")"
  kill -TERM "$pid"
  wait_until 10 eval '! kill -0 "$pid" 2>/dev/null' || fail "SIGTERM did not end it"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "SIGTERM ended it with status $status"
  [ -f "$XDG_CONFIG_HOME/Lintrel/Lintrel.ini" ] || fail "SIGTERM ended it without saving"
}

note "soft limit 12 below a hard limit of 1024: raised"
start_and_end "ulimit -Sn 12; ulimit -Hn 1024"
note "the usual limit of 1024"
start_and_end "ulimit -n 1024"

echo "PASS: under 9 to 16 open files one line and status 1; a soft limit below the hard one is raised"
