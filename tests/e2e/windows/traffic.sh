#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's figures under Wine follow real traffic, and only real traffic: right after
# the start the tops show no more than the machine really moved; 50 MB pushed through a local TCP
# connection leave "All Interfaces" (the network, without the loopback) alone; choosing the
# loopback shows no spike made of the two entries' counters, and then the next 50 MB in
# "Received:" and "Sent:" within a few ticks, never more than the system's own counters. Other
# traffic may run meanwhile (a shared machine): each figure is compared with the system's counters
# read after the figure was.
source "$(dirname "$0")/common.bash"

PUSHED=$((50 * 1024 * 1024))
pushed_kb=$((PUSHED / 1024))

# The received and sent bytes of the network (every interface but the loopback) and of the
# loopback in the reading the program makes, into $SCRATCH/totals:
# "network_in network_out loopback_in loopback_out".
read_totals() {
  "$WINE_RUN" "$CLI" interfaces --json >"$SCRATCH/interfaces.json" ||
    fail "lintrel-cli interfaces failed"
  python3 - "$SCRATCH/interfaces.json" >"$SCRATCH/totals" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
network = [r for r in rows if r["InterfaceType"] != 24]
loopback = [r for r in rows if r["InterfaceType"] == 24]
print(sum(r["BytesReceived"] for r in network), sum(r["BytesSent"] for r in network),
      sum(r["BytesReceived"] for r in loopback), sum(r["BytesSent"] for r in loopback))
PY
}

# A top's figure in whole KB/s ("Top download: 1,234.56 KB/s" -> 1234).
top_kb() { label_text "$1" | sed 's/^[^0-9]*//; s/[.].*//' | tr -cd '0-9'; }

# Each top is at most the given bytes received and sent (what the system moved in the stretch
# the tops cover), plus one for the rounding of each figure; $3 names the entry. An amount is per
# second of the time between its readings, which a busy machine may bring closer than a second: a
# quarter more is allowed for that. A counter since boot taken as traffic is far more.
tops_within() {
  local down up
  down=$(top_kb 'Top download:')
  up=$(top_kb 'Top upload:')
  ((down <= $1 / 1024 * 5 / 4 + 1)) || fail "$3: Top download $down KB/s, the system received" \
    "$(($1 / 1024)) KB meanwhile"
  ((up <= $2 / 1024 * 5 / 4 + 1)) || fail "$3: Top upload $up KB/s, the system sent $(($2 / 1024)) KB" \
    "meanwhile"
  note "$3: tops of $down and $up KB/s"
}

desktop_start
read_totals
read -r net_in0 net_out0 _ _ <"$SCRATCH/totals"
lintrel_start
wait_until 15 labels_filled || fail "the labels stay empty"
grep -qx 'selected=0' <(driver items "$MONITOR") || fail "All Interfaces is not chosen"

note "after the start the tops show no more than the network moved"
read_totals
read -r net_in1 net_out1 _ _ <"$SCRATCH/totals"
tops_within $((net_in1 - net_in0)) $((net_out1 - net_out0)) "All Interfaces after the start"

note "50 MB through 127.0.0.1 leave All Interfaces alone"
sleep 1.2 # a tick after the reading above
received=$(label_number 'Received:')
sent=$(label_number 'Sent:')
push_through_loopback "$PUSHED"
sleep 2.5
grown_in=$(($(label_number 'Received:') - received))
grown_out=$(($(label_number 'Sent:') - sent))
read_totals
read -r net_in2 net_out2 _ _ <"$SCRATCH/totals"
((grown_in <= (net_in2 - net_in1) / 1024 + 1)) ||
  fail "Received of All Interfaces grew by $grown_in KB, the network by" \
    "$(((net_in2 - net_in1) / 1024)) KB"
((grown_out <= (net_out2 - net_out1) / 1024 + 1)) ||
  fail "Sent of All Interfaces grew by $grown_out KB, the network by" \
    "$(((net_out2 - net_out1) / 1024)) KB"
tops_within $((net_in2 - net_in0)) $((net_out2 - net_out0)) "All Interfaces after the push"

note "choosing the loopback shows its totals and no spike"
position=$(python3 -c '
import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))
print(next(i for i, r in enumerate(rows, 1) if r["InterfaceType"] == 24))' \
  "$SCRATCH/interfaces.json")
read -r _ _ lo_in3 lo_out3 <"$SCRATCH/totals"
list_reads() { driver items "$MONITOR" | grep -x "$1" >/dev/null; }
xdotool mousemove --window "$(xdotool search --name "^$MONITOR\$" | first_lines 1)" 100 11 click 1
wait_until 5 list_reads dropped=1 || fail "the list did not drop down"
for _ in $(seq "$position"); do xdotool key Down; done
xdotool key Return
wait_until 5 list_reads "selected=$position" ||
  fail "the list did not take the loopback: $(driver items "$MONITOR" | first_lines 2)"
loopback_total() { (($(label_number 'Received:') >= lo_in3 / 1024)); }
wait_until 5 loopback_total ||
  fail "Received: shows $(label_number 'Received:') KB, not the loopback's"
sleep 2.5 # the tick of the choice and one after it
read_totals
read -r net_in4 net_out4 lo_in4 lo_out4 <"$SCRATCH/totals"
# Before the choice the tops held the network's traffic; since then only the loopback's counts.
tops_within $((net_in4 - net_in0 + lo_in4 - lo_in3)) $((net_out4 - net_out0 + lo_out4 - lo_out3)) \
  "the loopback chosen"

note "50 MB through 127.0.0.1 show in the loopback's Received: and Sent: within a few ticks"
received=$(label_number 'Received:')
sent=$(label_number 'Sent:')
push_through_loopback "$PUSHED"
grown() {
  local now_received now_sent
  now_received=$(label_number 'Received:')
  now_sent=$(label_number 'Sent:')
  ((now_received - received >= pushed_kb && now_sent - sent >= pushed_kb))
}
wait_until 10 grown || fail "Received: $received -> $(label_number 'Received:') KB," \
  "Sent: $sent -> $(label_number 'Sent:') KB, wanted each to grow by $pushed_kb KB"
shown_in=$(label_number 'Received:')
shown_out=$(label_number 'Sent:')
read_totals
read -r net_in5 net_out5 lo_in5 lo_out5 <"$SCRATCH/totals"
# The labels hold the loopback's totals, which the counters read after them cover (the push
# counted twice over would not be); rounded to whole KB, each label can be off by one.
((shown_in <= lo_in5 / 1024 + 1)) ||
  fail "Received: shows $shown_in KB, the loopback's counter $((lo_in5 / 1024)) KB"
((shown_out <= lo_out5 / 1024 + 1)) ||
  fail "Sent: shows $shown_out KB, the loopback's counter $((lo_out5 / 1024)) KB"
tops_within $((net_in5 - net_in0 + lo_in5 - lo_in3)) $((net_out5 - net_out0 + lo_out5 - lo_out3)) \
  "the loopback after the push"

echo "PASS"
