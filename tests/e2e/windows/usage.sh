#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build records under Wine: lintrel-cli.exe record, ended by Ctrl+C (SIGINT), writes
# usage.sqlite beside itself, with SQLite linked into it; the loopback's bytes pushed while it
# records are there, and lintrel-cli.exe usage reads the same figures as the database holds. The
# marks it keeps are of the boot the system's count of boots names (which Wine's registry lacks
# until the test gives it one).
source "$(dirname "$0")/wine.bash"

scratch=$(mktemp -d "$LINTREL_BUILD/usage-e2e.XXXXXX")
boot_count_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Memory Management'
boot_count_key+='\PrefetchParameters'
"$WINE_RUN" reg add "$boot_count_key" /v BootId /t REG_DWORD /d 7 /f >/dev/null 2>&1 ||
  fail "the registry took no count of boots"
cleanup() {
  local pid
  for pid in $(pgrep -f "$scratch/" || true); do kill -9 "$pid" 2>/dev/null || true; done
  "$WINE_RUN" reg delete "$boot_count_key" /v BootId /f >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$LINTREL_BUILD/src/cli/lintrel-cli.exe" "$scratch/"
cli="$scratch/lintrel-cli.exe"
database="$scratch/usage.sqlite"

recorder_pid() { pgrep -f "^$scratch/lintrel-cli.exe record" | first_lines 1; }
recorder_running() { [ -n "$(recorder_pid)" ]; }
# Starts record and ends it with SIGINT once it runs, after `$1` (a command) has run meanwhile.
record_while() {
  "$WINE_RUN" "$cli" record &
  local runner=$!
  wait_until 60 recorder_running || fail "record did not start"
  sleep 2  # its first reading
  "$@"
  kill -INT "$(recorder_pid)"
  wait "$runner" || fail "record ended with status $?"
}

record_while true
[ -s "$database" ] || fail "record wrote no usage.sqlite beside itself"
record_while push_through_loopback 20000000

# The loopback, by the name the database knows it by.
loopback=$(/usr/bin/python3 - "$database" <<'READ'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
name, received, sent = db.execute(
    "SELECT i.name, sum(d.received), sum(d.sent) FROM days d JOIN interfaces i"
    " ON i.id = d.interface GROUP BY i.id ORDER BY sum(d.received) DESC LIMIT 1").fetchone()
print("%s\t%d\t%d" % (name, received, sent))
READ
)
IFS=$'\t' read -r name received sent <<<"$loopback"
boots=$(/usr/bin/python3 - "$database" <<'READ'
import sqlite3, sys
print(" ".join(b for (b,) in sqlite3.connect(sys.argv[1]).execute(
    "SELECT DISTINCT boot FROM marks ORDER BY boot")))
READ
)
[ "$boots" = windows-boot-7 ] || fail "the marks are of the boots \"$boots\", not windows-boot-7"
[ "$received" -ge 20000000 ] || fail "the database holds $received bytes of $name, not 20 MB"
shown=$("$WINE_RUN" "$cli" usage --months --json --interface "$name" | tr -d '\r' |
  /usr/bin/python3 -c '
import json, sys
periods = json.load(sys.stdin)["periods"]
print("%d\t%d" % (sum(p["received"] for p in periods), sum(p["sent"] for p in periods)))')
[ "$shown" = "$received"$'\t'"$sent" ] ||
  fail "usage --interface $name shows $shown; the database holds $received, $sent"
echo "PASS: the Windows build records, and its usage reads what the database holds"
