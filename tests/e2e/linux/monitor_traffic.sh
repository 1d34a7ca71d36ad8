#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's figures follow real traffic, and only real traffic: right after the start
# the tops show no more than the machine really moved (no counter since boot taken as one
# second's traffic); 50 MB pushed through a local TCP connection leave "All Interfaces" (the
# network, without the loopback) alone; choosing the loopback shows no spike made of the two
# entries' counters, and then the next 50 MB in "Received:" and "Sent:" within a few ticks, never
# more than the system's own counters. Other traffic may run meanwhile (a shared machine): each
# figure is compared with the system's counters read after the figure was.
source "$(dirname "$0")/lib.sh"

readonly amount=$((50 * 1024 * 1024))

# The received and sent bytes of the network (every interface but the loopback) and of the
# loopback, as the system counts them: "network_in network_out loopback_in loopback_out".
system_totals() {
  "$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
records = json.load(sys.stdin)
network = [r for r in records if r["InterfaceType"] != 24]
loopback = [r for r in records if r["InterfaceType"] == 24]
print(sum(r["BytesReceived"] for r in network), sum(r["BytesSent"] for r in network),
      sum(r["BytesReceived"] for r in loopback), sum(r["BytesSent"] for r in loopback))'
}
# Leaves the system's counters in $E2E_HOME/totals for a read.
read_totals() {
  system_totals >"$E2E_HOME/totals" || fail "lintrel-cli interfaces gave no counters"
}
# A label's figure in whole KB, its grouping marks and decimals dropped.
figure() { label_text "$1" | sed 's/^[^0-9]*//; s/[.].*//' | tr -cd '0-9'; }
kb() { echo $(($1 / 1024)); }

# Each top in KB/s is at most the given bytes received and sent (what the system moved in the
# stretch the tops cover), plus one for the rounding of each figure; $3 names the entry. An amount
# is per second of the time between its readings, which a busy machine may bring closer than a
# second: a quarter more is allowed for that. A counter since boot taken as traffic is far more.
tops_within() {
  local top_down top_up
  top_down=$(figure "Top download: ")
  top_up=$(figure "Top upload: ")
  [ "$top_down" -le $(($(kb "$1") * 5 / 4 + 1)) ] ||
    fail "$3: Top download $top_down KB/s, the system received $(kb "$1") KB meanwhile"
  [ "$top_up" -le $(($(kb "$2") * 5 / 4 + 1)) ] ||
    fail "$3: Top upload $top_up KB/s, the system sent $(kb "$2") KB meanwhile"
  note "$3: tops of $top_down and $top_up KB/s"
}

desktop_start
read_totals
read -r net_in0 net_out0 lo_in0 _ <"$E2E_HOME/totals"
lintrel_start
wait_for_monitor
wait_until 10 label_text "Received: " || fail "the figures never filled"
[ "$(selected)" = "All Interfaces" ] || fail "the selected entry is $(selected)"

note "after the start the tops show no more than the network moved"
read_totals
read -r net_in1 net_out1 _ _ <"$E2E_HOME/totals"
tops_within $((net_in1 - net_in0)) $((net_out1 - net_out0)) "All Interfaces after the start"

note "50 MB through the loopback leave All Interfaces alone"
sleep 2.5 # two ticks: the labels stand for a reading taken after the one above
received0=$(figure "Received: ")
sent0=$(figure "Sent: ")
push_through_loopback "$amount"
sleep 2.5
received=$(($(figure "Received: ") - received0))
sent=$(($(figure "Sent: ") - sent0))
read_totals
read -r net_in2 net_out2 lo_in2 _ <"$E2E_HOME/totals"
[ $((lo_in2 - lo_in0)) -ge "$amount" ] || fail "the loopback did not carry the 50 MB"
network_in=$(kb $((net_in2 - net_in1)))
network_out=$(kb $((net_out2 - net_out1)))
[ "$received" -le $((network_in + 1)) ] ||
  fail "Received of All Interfaces grew by $received KB, the network by $network_in KB"
[ "$sent" -le $((network_out + 1)) ] ||
  fail "Sent of All Interfaces grew by $sent KB, the network by $network_out KB"
tops_within $((net_in2 - net_in0)) $((net_out2 - net_out0)) "All Interfaces after the push"

note "choosing the loopback shows its totals and no spike"
position=$("$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
records = json.load(sys.stdin)
print(next(i for i, r in enumerate(records, 1) if r["InterfaceType"] == 24))')
loopback=$(list_entries | sed -n "$((position + 1))p")
read_totals
read -r _ _ lo_in3 lo_out3 <"$E2E_HOME/totals"
xdotool mousemove --window "$MONITOR" 100 11 click 1 # opens the list
sleep 0.5
for _ in $(seq "$position"); do xdotool key Down; done
xdotool key Return
wait_until 5 output_is "$loopback" selected || fail "the list shows $(selected), not $loopback"
loopback_total() { [ "$(figure "Received: ")" -ge "$(kb "$lo_in3")" ]; }
wait_until 5 loopback_total || fail "Received: shows $(figure "Received: ") KB, not the loopback's"
sleep 2.5 # the tick of the choice and one after it
read_totals
read -r net_in4 net_out4 lo_in4 lo_out4 <"$E2E_HOME/totals"
# Before the choice the tops held the network's traffic; since then only the loopback's counts.
tops_within $((net_in4 - net_in0 + lo_in4 - lo_in3)) $((net_out4 - net_out0 + lo_out4 - lo_out3)) \
  "$loopback chosen"

note "50 MB through the loopback show in its Received: and Sent:"
received0=$(figure "Received: ")
sent0=$(figure "Sent: ")
push_through_loopback "$amount"
grown() {
  received=$(($(figure "Received: ") - received0))
  sent=$(($(figure "Sent: ") - sent0))
  [ "$received" -ge "$(kb "$amount")" ] && [ "$sent" -ge "$(kb "$amount")" ]
}
wait_until 10 grown ||
  fail "after 50 MB the figures grew by $received KB received, $sent KB sent"
read_totals
read -r net_in5 net_out5 lo_in5 lo_out5 <"$E2E_HOME/totals"
screenshot "$MONITOR" linux-monitor-traffic
# The labels hold the loopback's totals, which the counters read after them cover (the figure
# was read at some tick before them, so its growth cannot be set against theirs since an earlier
# reading). Rounded to whole KB, each label can be off by one.
[ $((received0 + received)) -le $(($(kb "$lo_in5") + 1)) ] ||
  fail "Received shows $((received0 + received)) KB, the loopback's counter $(kb "$lo_in5") KB"
[ $((sent0 + sent)) -le $(($(kb "$lo_out5") + 1)) ] ||
  fail "Sent shows $((sent0 + sent)) KB, the loopback's counter $(kb "$lo_out5") KB"
tops_within $((net_in5 - net_in0 + lo_in5 - lo_in3)) $((net_out5 - net_out0 + lo_out5 - lo_out3)) \
  "$loopback after the push"
note "50 MB through the loopback: Received +$received KB, Sent +$sent KB"

echo "PASS: monitor figures follow the traffic"
