#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's usage window under Wine: Lintrel.exe records into usage.sqlite beside its
# settings file (written at its way out), the test adds known days to what it recorded, and the
# window opened from the tray icon's menu (Usage, its second entry) shows for "All Interfaces"
# today, yesterday, this month and last month as lintrel-cli.exe usage reads them from the same
# file.
source "$(dirname "$0")/common.bash"

USAGE="Quen Lintrel Lintrel Usage"
DATABASE="$APP_DIR/usage.sqlite"
# Beside the same settings file, the terminal program reads the same database.
cp "$CLI" "$APP_DIR/lintrel-cli.exe"
cli() { "$WINE_RUN" "$APP_DIR/lintrel-cli.exe" "$@" | tr -d '\r'; }

# Minimises the monitor window, which hides it: the tray icon's menu is then the icon's to open.
hide_monitor() {
  [ "$(info_of "$MONITOR" visible)" = 1 ] || return 0
  driver syscommand "$MONITOR" minimize
  driver wait "$MONITOR" 10 hidden >/dev/null || fail "minimising did not hide the window"
}

# Ends the program through the tray menu's Exit and the question's OK, the way out that writes.
exit_through_tray() {
  hide_monitor
  tray_click 3
  menu_click last
  driver wait "$QUESTION" 10 visible >/dev/null || fail "no exit question"
  driver click "$QUESTION" Button OK
  wait_until 20 lintrel_ended || fail "the program still runs after OK"
}

# The usage window's four figures, from the top down.
shown() {
  driver children "$USAGE" | awk -F '\t' '$4 ~ /^ (Today|Yesterday|This month|Last month):/ {
      split($3, place, ","); print place[2] "\t" $4 }' | sort -n | cut -f 2
}

# The same four as lintrel-cli.exe reads them, in the window's units.
from_database() {
  {
    cli usage --days --json
    echo
    cli usage --months --json
  } | python3 -c '
import datetime, json, sys
days, months = (json.loads(part)["periods"] for part in sys.stdin.read().split("\n\n"))
def amount(n):
    units = ["KiB", "MiB", "GiB", "TiB"]
    value, unit = n / 1024, 0
    while unit < 3 and round(value * 100) >= 102400:
        value, unit = value / 1024, unit + 1
    return "%.2f %s" % (value, units[unit])
today = datetime.date.today()
yesterday = today - datetime.timedelta(days=1)
month = today.replace(day=1)
before = (month - datetime.timedelta(days=1)).replace(day=1)
def row(periods, period):
    return next((p for p in periods if p["period"] == period), {})
rows = {"Today": row(days, today.isoformat()), "Yesterday": row(days, yesterday.isoformat()),
        "This month": row(months, month.strftime("%Y-%m")),
        "Last month": row(months, before.strftime("%Y-%m"))}
for name, figures in rows.items():
    print(" %s: %s down, %s up"
          % (name, amount(figures.get("received", 0)), amount(figures.get("sent", 0))))
'
}

window_agrees() { [ "$(shown)" = "$(from_database)" ]; }

desktop_start

note "the program records, and writes at its way out (which reads the table once more)"
lintrel_start
wait_until 10 tray_has_icon || fail "no icon in the tray"
exit_through_tray
[ -s "$DATABASE" ] || fail "the program wrote no usage.sqlite beside Lintrel.ini"
recorded=$(python3 - "$DATABASE" <<'READ'
import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM interfaces").fetchone()[0])
READ
)
[ "$recorded" -ge 1 ] || fail "the database knows no interface"

# Known bytes added to today and yesterday of every interface, and to a day of last month.
python3 - "$DATABASE" <<'FILL'
import datetime, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
today = (datetime.date.today() - datetime.date(1970, 1, 1)).days
first = datetime.date.today().replace(day=1)
last_month = ((first - datetime.timedelta(days=1)).replace(day=10) - datetime.date(1970, 1, 1)).days
for (link,) in db.execute("SELECT id FROM interfaces").fetchall():
    for day, received, sent in ((today, 3 << 20, 1 << 20), (today - 1, 1 << 30, 5 << 10),
                                (last_month, 7 << 30, 300 << 20)):
        db.execute("INSERT INTO days VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE"
                   " SET received = received + excluded.received, sent = sent + excluded.sent",
                   (day, link, received, sent))
db.commit()
FILL

note "Usage in the tray menu opens the usage window with the database's figures"
lintrel_start
wait_until 10 tray_has_icon || fail "no icon in the tray"
hide_monitor
tray_click 3
menu_click second
driver wait "$USAGE" 10 visible >/dev/null || fail "Usage in the tray menu opened no window"
wait_until 10 window_agrees ||
  fail "the usage window shows \"$(shown)\", the database \"$(from_database)\""
driver children "$USAGE" | cut -f 4 | grep -q '^ All Interfaces' ||
  fail "the window names no entry: $(driver children "$USAGE")"
import -frame -window "$(xdotool search --name "^$USAGE\$" | first_lines 1)" \
  "$SHOTS/windows-usage.png"

exit_through_tray
echo "PASS: the usage window shows what the database holds"
