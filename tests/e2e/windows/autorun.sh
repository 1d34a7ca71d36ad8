#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The autorun switches of the real Windows program under Wine: they write the value QuenLintrel
# under the machine-wide Run key and end with their status, without any window.
source "$(dirname "$0")/wine.bash"
# Wine spells Unix file names through the locale's character set: a folder named with letters
# outside the ANSI code page needs UTF-8, whatever locale the caller has.
export LC_ALL=C.UTF-8

run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
scratch=$(mktemp -d "$LINTREL_BUILD/autorun-e2e.XXXXXX")
drive=""
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  "$WINE_RUN" reg delete "$run_key" /v QuenLintrel /f >/dev/null 2>&1 || true
  [ -n "$drive" ] && rm -f "$drive"
  rm -rf "$scratch"
}
trap cleanup EXIT


# The value's data as UTF-8, or "<none>" when there is no such value. `reg query` writes in the
# console's code page, which spells no letter outside it; regedit exports the key as UTF-16 with
# every backslash and quote of a value escaped by a backslash.
export_file="$scratch/run.reg"
export_path=$("$WINE_RUN" winepath -w "$export_file" 2>/dev/null | tr -d '\r')
run_value() {
  local line
  rm -f "$export_file"
  "$WINE_RUN" regedit /E "$export_path" \
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run' >/dev/null 2>&1 || true
  line=$(iconv -f UTF-16 -t UTF-8 "$export_file" 2>/dev/null | tr -d '\r' |
    grep '^"QuenLintrel"="' || true)
  [ -n "$line" ] || { echo "<none>" && return; }
  line=${line#'"QuenLintrel"="'}
  printf '%s\n' "${line%'"'}" | sed 's/\\\(.\)/\1/g'
}

# Runs a copy of the program with the given arguments and gives its exit status.
run() {
  local status=0
  timeout 60 "$WINE_RUN" "$@" >"$scratch/out" 2>&1 || status=$?
  echo "$status"
}

# An ordinary start brings up windows: it runs without a display and is ended by its process id
# once it has had time to write anything it (wrongly) would.
start_normally() {
  DISPLAY= "$WINE_RUN" "$PROGRAM" "$@" >"$scratch/normal.out" 2>&1 &
  local pid=$!
  started+=("$pid")
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

"$WINE_RUN" reg delete "$run_key" /v QuenLintrel /f >/dev/null 2>&1 || true
expected="$("$WINE_RUN" winepath -w "$PROGRAM" 2>/dev/null | tr -d '\r')"
expected="${expected%\\*}\\Lintrel.exe"

note "-installautorun writes the program's own path and ends with status 0"
status=$(run "$PROGRAM" -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
value=$(run_value)
[ "${value,,}" = "${expected,,}" ] || fail "the value is '$value', wanted '$expected'"

note "capitals or an extra word start normally and change nothing"
start_normally -INSTALLAUTORUN
start_normally -uninstallautorun now
[ "$(run_value)" = "$value" ] || fail "the value changed to '$(run_value)'"

note "-uninstallautorun leaves the value, empty"
status=$(run "$PROGRAM" -uninstallautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0"
[ "$(run_value)" = "" ] || fail "the value is '$(run_value)', wanted it empty"

note "in a folder with a blank the command is quoted"
mkdir -p "$scratch/Quen Lintrel"
cp "$PROGRAM" "$scratch/Quen Lintrel/Lintrel.exe"
status=$(run "$scratch/Quen Lintrel/Lintrel.exe" -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0"
spaced="$("$WINE_RUN" winepath -w "$scratch/Quen Lintrel" 2>/dev/null | tr -d '\r')"
wanted="\"$spaced\\Lintrel.exe\""
value=$(run_value)
[ "${value,,}" = "${wanted,,}" ] || fail "the value is '$value', wanted '$wanted'"

note "in a folder of letters outside the ANSI code page the command keeps them"
snow="$scratch/Lintrel ☃ 雪"
mkdir -p "$snow"
cp "$PROGRAM" "$snow/Lintrel.exe"
status=$(run "$snow/Lintrel.exe" -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
wanted="\"$("$WINE_RUN" winepath -w "$snow" 2>/dev/null | tr -d '\r')\\Lintrel.exe\""
value=$(run_value)
[ "${value,,}" = "${wanted,,}" ] || fail "the value is '$value', wanted '$wanted'"

note "from a drive's root, whatever the file is called: one backslash, then Lintrel.exe"
for letter in q r s t u v w x y; do
  if [ ! -e "$WINEPREFIX/dosdevices/$letter:" ]; then
    drive="$WINEPREFIX/dosdevices/$letter:"
    break
  fi
done
[ -n "$drive" ] || fail "no free drive letter in the prefix"
mkdir -p "$scratch/root"
cp "$PROGRAM" "$scratch/root/Renamed.exe"
ln -s "$scratch/root" "$drive"
letter=${drive##*/}
status=$(run "${letter}\\Renamed.exe" -installautorun)
[ "$status" = 0 ] || fail "status $status, wanted 0: $(cat "$scratch/out")"
value=$(run_value)
[ "${value,,}" = "${letter,,}\\lintrel.exe" ] ||
  fail "the value is '$value', wanted '${letter}\\Lintrel.exe'"

echo "PASS"
