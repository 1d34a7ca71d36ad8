#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program that runs out of memory as it starts ends with one line that says so, never
# without a word. A settings file of 63 MiB (which it may read) under a data limit that leaves
# less than that above what the program needs with a small settings file.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"
export QT_QPA_PLATFORM=offscreen
ini="$XDG_CONFIG_HOME/Lintrel/Lintrel.ini"
mkdir -p "$(dirname "$ini")"

printf '[General]\nBWTop=1\n' >"$ini"
"$program" >/dev/null 2>"$scratch/err" &
pid=$!
started+=("$pid")
wait_until 20 catches_term "$pid" || fail "the program did not start: $(cat "$scratch/err")"
data=$(awk '/^VmData:/ { print $2 }' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || fail "status $? after SIGTERM: $(cat "$scratch/err")"

head -c $((63 << 20)) /dev/zero | tr '\0' '\n' >"$ini"
printf '[General]\nBWTop=1\n' >>"$ini"
status=0
(
  ulimit -d $((data + 24 * 1024))
  exec timeout 60 "$program" >/dev/null 2>"$scratch/err"
) || status=$?
[ "$status" = 1 ] || fail "status $status, wanted 1; it said: $(cat "$scratch/err")"
grep -qxF "lintrel: not enough memory, the program ends" "$scratch/err" ||
  fail "it said: $(cat "$scratch/err")"
echo "PASS: out of memory as it starts, the program says so"
