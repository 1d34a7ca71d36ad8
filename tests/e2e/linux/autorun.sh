#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The autorun switches of the real Linux program, without any display: they write the system
# autostart entry QuenLintrel.desktop of a scratch $XDG_CONFIG_DIRS and end with their status.
set -euo pipefail
: "${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}"
source "$(dirname "$0")/../shell.sh"
program="$LINTREL_BUILD/src/entry/lintrel"
[ -x "$program" ] || fail "no program at $program"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintrel-autorun.XXXXXX")
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT


export XDG_CONFIG_DIRS="$scratch/xdg:/etc/xdg"
export XDG_CONFIG_HOME="$scratch/home/config"
export XDG_RUNTIME_DIR="$scratch/run"
export HOME="$scratch/home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export DISPLAY=
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
entry="$XDG_CONFIG_DIRS"
entry="${entry%%:*}/autostart/QuenLintrel.desktop"

exec_line() { sed -n 's/^Exec=//p' "$entry"; }

# Runs the program with one argument text and gives its exit status.
run() {
  local status=0
  timeout 30 "$program" "$@" >"$scratch/out" 2>&1 || status=$?
  echo "$status"
}

# An ordinary start brings up windows, so it runs on Qt's off-screen platform and is ended by
# its process id once it has had time to write anything it (wrongly) would.
start_normally() {
  QT_QPA_PLATFORM=offscreen "$program" "$@" >"$scratch/normal.out" 2>&1 &
  local pid=$!
  started+=("$pid")
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

note "without an autostart folder the switch fails with status 1, says why and makes nothing"
status=$(run -installautorun)
[ "$status" = 1 ] || fail "status $status, wanted 1"
[ ! -e "$scratch/xdg" ] || fail "the configuration folder was made"
said="lintrel: the autorun value could not be written: $scratch/xdg/autostart: No such file or \
directory"
[ "$(cat "$scratch/out")" = "$said" ] || fail "the switch said: $(cat "$scratch/out")"

mkdir -p "$scratch/xdg/autostart"
folder=$(dirname "$(readlink -f "$program")")

note "-installautorun writes the program's own path and ends with status 0"
status=$(run -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
[ "$(exec_line)" = "$folder/lintrel" ] || fail "Exec is '$(exec_line)', wanted '$folder/lintrel'"
[ ! -s "$scratch/out" ] || fail "the switch printed: $(cat "$scratch/out")"

note "capitals or an extra word start normally and change nothing"
before=$(cat "$entry")
start_normally -INSTALLAUTORUN
start_normally -uninstallautorun now
[ "$(cat "$entry")" = "$before" ] || fail "the entry changed: $(cat "$entry")"

note "-uninstallautorun keeps the entry with an empty command"
status=$(run -uninstallautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0"
grep -qx 'Exec=' "$entry" || fail "Exec is not empty: $(cat "$entry")"
grep -qx 'Name=Quen Lintrel' "$entry" || fail "the entry lost its name: $(cat "$entry")"

note "a program in a folder with a blank is one quoted argument"
spaced="$scratch/Quen Lintrel"
mkdir -p "$spaced"
cp "$program" "$spaced/lintrel"
status=0
timeout 30 "$spaced/lintrel" -installautorun >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] || fail "status $status, wanted 0"
[ "$(exec_line)" = "\"$spaced/lintrel\"" ] || fail "Exec is '$(exec_line)'"

note "a read-only autostart folder refuses the switch with status 1"
run -uninstallautorun >/dev/null
before=$(cat "$entry")
chmod 555 "$scratch/xdg/autostart"
if [ "$(id -u)" = 0 ]; then
  # The superuser may write anywhere: try it as an ordinary user who can reach the program.
  chmod 755 "$scratch" "$scratch/xdg"
  chmod -R a+rX "$spaced"
  status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_RUNTIME_DIR= \
    "$spaced/lintrel" -installautorun >/dev/null 2>&1 || status=$?
else
  status=$(run -installautorun)
fi
chmod 755 "$scratch/xdg/autostart"
[ "$status" = 1 ] || fail "status $status, wanted 1"
[ "$(cat "$entry")" = "$before" ] || fail "the entry changed: $(cat "$entry")"

echo "PASS"
