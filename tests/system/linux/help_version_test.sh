#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintrel --help and --version: each answers alone on the line, on standard output with status 0,
# before anything of the window starts, so where there is no display too; an output that cannot
# be written is status 1. Beside anything else they are no answer of their own: the program
# starts as it would (here, without a display, it ends saying so).
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"
version=$(sed -n 's/^project(Lintrel VERSION \([0-9.]*\).*/\1/p' \
  "$(dirname "$0")/../../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
unset DISPLAY

# switch, the first line it answers with
cases=(
  "--help|Usage: lintrel [-installautorun | -uninstallautorun]"
  "--version|lintrel $version"
)
for entry in "${cases[@]}"; do
  switch=${entry%%|*} first=${entry#*|}
  note "$switch without a display"
  status=0
  timeout 30 "$program" "$switch" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [ "$status" = 0 ] || fail "status $status; it said: $(cat "$scratch/err")"
  [ "$(sed -n 1p "$scratch/out")" = "$first" ] || fail "it printed: $(cat "$scratch/out")"
  [ ! -s "$scratch/err" ] || fail "it said on standard error: $(cat "$scratch/err")"
  [ ! -e "$XDG_CONFIG_HOME/Lintrel" ] || fail "it wrote its settings"

  note "$switch into a full disk"
  status=0
  timeout 30 "$program" "$switch" >/dev/full 2>/dev/null </dev/null || status=$?
  [ "$status" = 1 ] || fail "status $status, wanted 1"

  note "$switch beside another argument starts the program"
  status=0
  timeout 30 "$program" "$switch" extra >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [ "$status" = 1 ] && grep -q 'no display' "$scratch/err" ||
    fail "status $status; it printed: $(cat "$scratch/out" "$scratch/err")"
done

help=$("$program" --help)
for switch in -installautorun -uninstallautorun --help --version; do
  grep -q -- "^  $switch " <<<"$help" || fail "--help does not name $switch"
done
grep -q '^Copyright (c) 2026 The Lintrel authors$' < <("$program" --version) ||
  fail "--version does not give the copyright"
note "passed"
