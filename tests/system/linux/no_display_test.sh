#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program where there is no display (over ssh, from a service): it ends at once with one
# line on standard error and status 1, instead of the toolkit's abort; the autorun switches,
# which show nothing, keep working there, and a platform that needs no display still starts.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"
line='lintrel: no display to show the window on; `lintrel-cli watch` shows the figures in a terminal'

# An X display number that no server holds: no socket, no lock.
absent=90
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done

# Each way of having no display, as variables for env.
cases=(
  "DISPLAY="
  "DISPLAY=:$absent"
  "DISPLAY= QT_QPA_PLATFORM=xcb"
  "DISPLAY= QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lintrel-absent"
  "DISPLAY=:$absent QT_QPA_PLATFORM=xcb;wayland WAYLAND_DISPLAY=$scratch/absent"
)
for variables in "${cases[@]}"; do
  note "no display with $variables"
  status=0
  # shellcheck disable=SC2086 # each word is one variable
  env $variables timeout 30 "$program" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [ "$status" = 1 ] || fail "status $status, wanted 1; it said: $(cat "$scratch/err")"
  [ "$(cat "$scratch/err")" = "$line" ] || fail "it said: $(cat "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "it printed: $(cat "$scratch/out")"
  [ ! -e "$XDG_CONFIG_HOME/Lintrel" ] || fail "it wrote its settings"

  note "-installautorun with $variables"
  rm -f "$XDG_CONFIG_DIRS/autostart/QuenLintrel.desktop"
  status=0
  # shellcheck disable=SC2086
  env $variables timeout 30 "$program" -installautorun >"$scratch/out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "status $status, wanted 0; it said: $(cat "$scratch/out")"
  [ ! -s "$scratch/out" ] || fail "it said: $(cat "$scratch/out")"
  grep -q '^Exec=.*lintrel' "$XDG_CONFIG_DIRS/autostart/QuenLintrel.desktop" ||
    fail "no autostart entry was written"
done

# Platforms that need no display start as ever.
for platform in "QT_QPA_PLATFORM=offscreen" "QT_QPA_PLATFORM=minimal" "-platform offscreen"; do
  note "a start with $platform and no display"
  if [ "${platform#-}" != "$platform" ]; then
    # shellcheck disable=SC2086 # the option and its value
    DISPLAY= "$program" $platform >/dev/null 2>"$scratch/err" &
  else
    DISPLAY= env "$platform" "$program" >/dev/null 2>"$scratch/err" &
  fi
  pid=$!
  started+=("$pid")
  wait_until 20 catches_term "$pid" || fail "its toolkit did not start: $(cat "$scratch/err")"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
done

echo "PASS: without a display one line and status 1; the switches and display-less platforms work"
