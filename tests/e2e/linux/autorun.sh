#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The autorun switches of the real Linux program, without any display: they write the system
# autostart entry QuenLintrel.desktop of a scratch $XDG_CONFIG_DIRS, or an ordinary user's own
# where they may not write that folder, remove whichever is there, and end with their status.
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

note "-installautorun makes a missing autostart folder, writes the program's own path, status 0"
folder=$(dirname "$(readlink -f "$program")")
status=$(run -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
[ "$(exec_line)" = "$folder/lintrel" ] || fail "Exec is '$(exec_line)', wanted '$folder/lintrel'"
[ ! -s "$scratch/out" ] || fail "the switch printed: $(cat "$scratch/out")"

note "capitals or an extra word start normally and change nothing"
before=$(cat "$entry")
start_normally -INSTALLAUTORUN
start_normally -uninstallautorun now
[ "$(cat "$entry")" = "$before" ] || fail "the entry changed: $(cat "$entry")"

note "-uninstallautorun removes the entry, status 0"
status=$(run -uninstallautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
[ ! -e "$entry" ] || fail "the entry stays: $(cat "$entry")"
[ ! -s "$scratch/out" ] || fail "the switch printed: $(cat "$scratch/out")"
status=$(run -uninstallautorun)
[ "$status" = 0 ] || fail "a second -uninstallautorun: status $status: $(cat "$scratch/out")"

note "a program in a folder with a blank is one quoted argument"
spaced="$scratch/Quen Lintrel"
mkdir -p "$spaced"
cp "$program" "$spaced/lintrel"
status=0
timeout 30 "$spaced/lintrel" -installautorun >/dev/null 2>&1 || status=$?
[ "$status" = 0 ] || fail "status $status, wanted 0"
[ "$(exec_line)" = "\"$spaced/lintrel\"" ] || fail "Exec is '$(exec_line)'"
run -uninstallautorun >/dev/null

# An ordinary user, whose own configuration folder is the default ~/.config under a home of
# their own: the superuser may write anywhere, so it is tried as another user who can reach the
# program; an ordinary user running this test stands for themself.
user_home="$scratch/user"
mkdir -p "$user_home"
chmod 755 "$scratch" "$scratch/xdg"
chmod -R a+rX "$spaced"
as_user() {
  local status=0
  if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$user_home"
    setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME XDG_RUNTIME_DIR= \
      HOME="$user_home" timeout 30 "$spaced/lintrel" "$@" >"$scratch/out" 2>&1 || status=$?
  else
    env -u XDG_CONFIG_HOME HOME="$user_home" timeout 30 "$spaced/lintrel" "$@" \
      >"$scratch/out" 2>&1 || status=$?
  fi
  echo "$status"
}
user_entry="$user_home/.config/autostart/QuenLintrel.desktop"

note "as an ordinary user, a system folder they may not write gives their own entry, and says so"
chmod 555 "$scratch/xdg/autostart"
status=$(as_user -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
[ ! -e "$entry" ] || fail "the system entry was written"
[ "$(sed -n 's/^Exec=//p' "$user_entry")" = "\"$spaced/lintrel\"" ] ||
  fail "the user's entry: $(cat "$user_entry" 2>&1)"
said="lintrel: $scratch/xdg/autostart: Permission denied; the autostart entry is written for this \
user alone: $user_entry"
[ "$(cat "$scratch/out")" = "$said" ] || fail "the switch said: $(cat "$scratch/out")"

note "as an ordinary user, -uninstallautorun removes their own entry"
status=$(as_user -uninstallautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
[ ! -e "$user_entry" ] || fail "the user's entry stays: $(cat "$user_entry")"
[ ! -s "$scratch/out" ] || fail "the switch printed: $(cat "$scratch/out")"

note "as an ordinary user who may write neither folder, status 1 and both reasons"
chmod 555 "$user_home/.config/autostart"
status=$(as_user -installautorun)
chmod 755 "$scratch/xdg/autostart" "$user_home/.config/autostart"
[ "$status" = 1 ] || fail "status $status, wanted 1: $(cat "$scratch/out")"
said="lintrel: the autorun value could not be written: $scratch/xdg/autostart: Permission denied; \
$user_home/.config/autostart: Permission denied"
[ "$(cat "$scratch/out")" = "$said" ] || fail "the switch said: $(cat "$scratch/out")"
[ ! -e "$entry" ] && [ ! -e "$user_entry" ] || fail "an entry was written"

echo "PASS"
