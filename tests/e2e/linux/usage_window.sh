#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's usage window on an X desktop: opened from the tray icon's menu (Usage, its
# access key U), its figures for "All Interfaces" read from the screen as lintrel-cli usage reads
# them from the database, which lintrel-cli record made and the test filled with known days.
source "$(dirname "$0")/lib.sh"

readonly caption="Quen Lintrel Lintrel Usage"

usage_window() {
  xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | first_lines 1
}
usage_labels() {
  read_window | awk -F '\t' -v caption="$caption" '
    $1 == 1 { inside = $3 == caption }
    inside && $2 == "label" { print $3 }'
}

desktop_start
database="$XDG_DATA_HOME/lintrel/usage.sqlite"
# The database as record makes it, with this machine's interfaces; then today and yesterday
# given known bytes on each.
"$LINTREL_CLI" record &
recorder=$!
track_pid "$recorder"
sleep 1
kill -TERM "$recorder"
wait "$recorder" || fail "record ended with status $?"
[ -s "$database" ] || fail "record made no database at $database"
/usr/bin/python3 - "$database" <<'FILL'
import datetime, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
today = (datetime.date.today() - datetime.date(1970, 1, 1)).days
for (link,) in db.execute("SELECT id FROM interfaces").fetchall():
    for day, received, sent in ((today, 3 << 20, 1 << 20), (today - 1, 1 << 30, 5 << 10)):
        db.execute("INSERT INTO days VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE"
                   " SET received = excluded.received, sent = excluded.sent",
                   (day, link, received, sent))
db.commit()
FILL

lintrel_start
wait_for_monitor
wait_until 10 has_output tray_icons || fail "no tray icon"
title_button "$MONITOR" minimise
wait_until 10 no_output monitor_window || fail "the window did not hide"
sleep 0.5
click_window "$(tray_icons | first_lines 1)" 3
sleep 0.5
xdotool key u
wait_until 10 has_output usage_window || fail "Usage in the tray menu opened no window"

# Today and yesterday as the database has them for every interface but the loopback.
expected=$("$LINTREL_CLI" usage --json | /usr/bin/python3 -c '
import json, sys
rows = json.load(sys.stdin)["periods"]
def amount(n):
    units = ["KiB", "MiB", "GiB", "TiB"]
    value, unit = n / 1024, 0
    while unit < 3 and round(value * 100) >= 102400:
        value, unit = value / 1024, unit + 1
    return "%.2f %s" % (value, units[unit])
for row, name in zip(rows[-1:] + rows[-2:-1], ("Today", "Yesterday")):
    print(" %s: %s down, %s up" % (name, amount(row["received"]), amount(row["sent"])))
')
shown() { usage_labels | grep -E '^ (Today|Yesterday):'; }
wait_until 5 output_is "$expected" shown ||
  fail "the usage window shows \"$(shown)\", the database \"$expected\""
usage_labels | grep -q '^ All Interfaces' || fail "the window names no entry: $(usage_labels)"
screenshot "$(usage_window)" linux-usage

kill -TERM "$LINTREL_PID"
wait_until 10 eval '! kill -0 "$LINTREL_PID" 2>/dev/null' || fail "the program did not end"
echo "PASS: the usage window shows what the database holds"
