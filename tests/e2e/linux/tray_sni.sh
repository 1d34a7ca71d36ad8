#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's tray icon as a StatusNotifierItem, against a StatusNotifierWatcher of the
# test's own on the session bus, as KDE's, GNOME's and waybar's trays see it: its properties,
# its tip and its figures as they change with traffic, its menu over dbusmenu, Activate
# restoring the hidden window, the menu's Restore and Exit (Exit asking first, OK ending the
# program), and a watcher that starts 3 s after the program, or is replaced, getting the item.
source "$(dirname "$0")/lib.sh"
desktop_start --no-tray
SNI_BUS=("/usr/bin/python3" "$LINTREL_SOURCE/tests/e2e/linux/sni_bus.py")

# A watcher in the background; its log lists the items registered with it.
watcher_start() {
  WATCHER_LOG="$E2E_HOME/watcher-$1.log"
  "${SNI_BUS[@]}" watcher >"$WATCHER_LOG" 2>&1 &
  WATCHER_PID=$!
  track_pid "$WATCHER_PID"
  wait_until 10 grep -x ready "$WATCHER_LOG" || fail "the watcher did not start"
}
registered() { grep '^org\.kde\.StatusNotifierItem-' "$WATCHER_LOG" | first_lines 1; }
# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# The loopback chosen from the start: its tip's "Today" counts every byte pushed through it.
position=$("$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
records = json.load(sys.stdin)
print(next(i for i, r in enumerate(records, 1) if r["InterfaceType"] == 24))')
mkdir -p "$XDG_CONFIG_HOME/Lintrel"
printf '[General]\nConnectionIndex=%s\n' "$position" >"$(settings_file)"

watcher_start first
lintrel_start
wait_for_monitor
wait_until 10 has_output registered || fail "the item did not register with the watcher"
ITEM=$(registered)
# The first tick gives the tip its figures.
tip_filled() { "${SNI_BUS[@]}" item "$ITEM" | grep -F '"Quen Lintrel", "Down ' >/dev/null; }
wait_until 10 tip_filled || fail "the tip never showed the figures"

"${SNI_BUS[@]}" item "$ITEM" >"$E2E_HOME/item.json"
/usr/bin/python3 - "$E2E_HOME/item.json" <<'PYTHON' || fail "the item's properties: $(cat "$E2E_HOME/item.json")"
import json, re, sys
item = json.load(open(sys.argv[1]))
sizes = [[s, s, s * s * 4] for s in (16, 32, 48, 64, 128, 256)]
wanted = {
    "Id": "Quen Lintrel", "Title": "Quen Lintrel", "Status": "Active",
    "Category": "ApplicationStatus", "IconName": "lintrel", "IconPixmap": sizes,
    "ItemIsMenu": False,
    "Menu": "/MenuBar", "MenuVersion": 3,
    "MenuLayout": [{"id": 0, "children-display": "submenu"}, {"id": 1, "label": "_Restore"},
                   {"id": 2, "label": "_Usage"}, {"id": 3, "type": "separator"},
                   {"id": 4, "label": "_Exit"}],
}
wrong = {k: item.get(k) for k, v in wanted.items() if item.get(k) != v}
# The tip: the icon by its name, the product as its title, the figures as its text.
amount = r"[0-9]+(\.[0-9])? [KMGTPE]?B"
icon, pixmaps, title, text = item["ToolTip"]
if [icon, pixmaps, title] != ["lintrel", [], "Quen Lintrel"] or not re.fullmatch(
        rf"Down {amount}/s, up {amount}/s\nToday {amount}", text):
    wrong["ToolTip"] = item["ToolTip"]
if wrong:
    sys.exit(f"differ: {wrong}")
PYTHON
note "the item: Id, Title and tip Quen Lintrel, icon lintrel at 16-256 px, menu Restore, Usage | Exit"

# The tip as a host reads it at each NewToolTip: bytes pushed through the loopback for a few
# seconds show in its "Down" and in its "Today", which counts them all (each was received and
# sent).
readonly amount=$((5 * 1024 * 1024)) pushes=8
tips() { sed -n 's/^tip //p' "$WATCHER_LOG"; }
# The bytes of the last tip's "Today", and whether any tip since the given line showed a Down
# of at least a MB/s.
tip_today() { tips | tail -n 1 | /usr/bin/python3 -c "$TIP_TODAY"; }
TIP_TODAY='
import json, re, sys
text = json.loads(sys.stdin.read())[3]
number, unit = re.search(r"Today ([0-9.]+) ([KMGTPE]?)B", text).groups()
print(int(float(number) * 1024 ** " KMGTPE".index(unit or " ")))'
fast_tip_since() { tips | tail -n +"$(($1 + 1))" | grep -E 'Down [0-9.]+ [MGTPE]B/s' >/dev/null; }
wait_until 10 has_output tips || fail "no NewToolTip came"
today0=$(tip_today)
seen=$(tips | wc -l)
for _ in $(seq "$pushes"); do
  push_through_loopback "$amount"
  sleep 0.4
done
wait_until 10 fast_tip_since "$seen" ||
  fail "no tip showed the loopback's speed: $(tips | tail -n 3)"
grown() { [ "$(tip_today)" -ge $((today0 + 2 * pushes * amount * 99 / 100)) ]; }
wait_until 10 grown ||
  fail "Today grew from $today0 to $(tip_today) bytes, not by 2 x $pushes x $amount"
note "$pushes x $amount bytes through the loopback: $(tips | grep -E 'Down [0-9.]+ [MGTPE]B/s' |
  tail -n 1)"

call_item() { "${SNI_BUS[@]}" call "$ITEM" /StatusNotifierItem org.kde.StatusNotifierItem "$@"; }
menu_event() { "${SNI_BUS[@]}" call "$ITEM" /MenuBar com.canonical.dbusmenu Event "$1" clicked; }
hidden() { [ -z "$(monitor_window)" ]; }
shown() { MONITOR=$(monitor_window) && [ -n "$MONITOR" ]; }

title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"
call_item Activate 0 0
wait_until 10 shown || fail "Activate did not bring the hidden window back"
note "Activate restores the hidden window"

title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"
menu_event 1
wait_until 10 shown || fail "the menu's Restore did not bring the window back"
note "the menu's Restore restores it"

# ContextMenu with the host's place while the window is hidden: the program's own menu there.
menu_window() { xdotool search --onlyvisible --class '^lintrel$' 2>/dev/null | first_lines 1; }
title_button "$MONITOR" minimise
wait_until 10 hidden || fail "the minimise button did not hide the window"
call_item ContextMenu 400 300
wait_until 10 has_output menu_window || fail "ContextMenu opened no menu"
read -r x y _ <<<"$(client_geometry "$(menu_window)")"
[ "$x $y" = "400 300" ] || fail "the menu opened at $x, $y, not at the host's 400, 300"
hidden || fail "the menu showed the window"
xdotool key r
wait_until 10 shown || fail "Restore in the menu did not bring the window back"
note "ContextMenu opens the menu at the host's place; its Restore restores"

# Exit from the host's menu while the window is shown: the question, Escape cancels, OK ends.
question_window() { xdotool search --onlyvisible --name '^Lintrel$' | first_lines 1; }
answer_exit() {
  menu_event 4
  wait_until 10 has_output question_window || fail "Exit asked nothing"
  read_window | grep -F $'\tDo you really want to close this application?\t' >/dev/null ||
    fail "the exit question reads otherwise"
  xdotool windowactivate --sync "$(question_window)" key "$1"
}
answer_exit Escape
sleep 1
kill -0 "$LINTREL_PID" || fail "Cancel ended the program"
answer_exit Return
wait_until 10 no_output ps -o pid= -p "$LINTREL_PID" || fail "OK did not end the program"
status=0
wait "$LINTREL_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
note "the menu's Exit asks; Cancel keeps it, OK ends it"

# A tray that comes 3 s after the program, as at a log-in where the panel starts later.
kill "$WATCHER_PID"
wait_until 10 no_output ps -o pid= -p "$WATCHER_PID" || fail "the watcher did not end"
lintrel_start
wait_for_monitor
sleep 3
started=$(now_ms)
watcher_start late
wait_until 10 has_output registered || fail "the item never registered with a late watcher"
note "a watcher started 3 s late got the item $(($(now_ms) - started)) ms after it started"

# The panel restarted: a new watcher takes the name.
kill "$WATCHER_PID"
wait_until 10 no_output ps -o pid= -p "$WATCHER_PID" || fail "the watcher did not end"
started=$(now_ms)
watcher_start replaced
wait_until 10 has_output registered || fail "the item never registered with a new watcher"
note "a replacing watcher got the item $(($(now_ms) - started)) ms after it started"
ITEM=$(registered)
"${SNI_BUS[@]}" item "$ITEM" | grep -F '"Id": "Quen Lintrel"' >/dev/null ||
  fail "the item on the new watcher answers otherwise"

echo "PASS: the StatusNotifierItem tray"
