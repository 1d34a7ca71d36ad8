#!/usr/bin/env bash
# The real program's figures follow real traffic: 50 MB pushed through a local TCP connection
# show in "Received:" and "Sent:" of "All Interfaces" within two processed ticks, and the figures
# grow by no more than the system's own counters did meanwhile.
source "$(dirname "$0")/lib.sh"
desktop_start
lintrel_start
wait_for_monitor
wait_until 10 label_text "Received: " || fail "the figures never filled"
selected() { read_window | awk -F '\t' '$2 == "combo box" { print $3 }'; }
[ "$(selected)" = "All Interfaces" ] || fail "the selected entry is $(selected)"

readonly amount=$((50 * 1024 * 1024))

# The received and sent totals of all interfaces in bytes, as the system counts them.
system_totals() {
  "$LINTREL_CLI" interfaces --json | /usr/bin/python3 -c '
import json, sys
records = json.load(sys.stdin)
print(sum(r["OctetsReceived"] for r in records), sum(r["OctetsSent"] for r in records))'
}
# A label's figure in KB, its grouping marks dropped.
figure() { label_text "$1" | tr -cd '0-9'; }

read -r system_received0 system_sent0 <<<"$(system_totals)"
# Two ticks later the labels stand for a reading taken after the one above.
sleep 2.5
received0=$(figure "Received: ")
sent0=$(figure "Sent: ")

/usr/bin/python3 - "$amount" <<'PYTHON'
import socket, sys, threading
amount = int(sys.argv[1])
server = socket.create_server(("127.0.0.1", 0))
def drain():
    connection, _ = server.accept()
    with connection:
        while connection.recv(1 << 20):
            pass
reader = threading.Thread(target=drain)
reader.start()
with socket.create_connection(server.getsockname()) as client:
    client.sendall(b"\0" * amount)
reader.join()
PYTHON

received_growth() { echo $((received1 - received0)); }
sent_growth() { echo $((sent1 - sent0)); }
grown() {
  received1=$(figure "Received: ")
  sent1=$(figure "Sent: ")
  [ "$(received_growth)" -ge $((amount / 1024)) ] && [ "$(sent_growth)" -ge $((amount / 1024)) ]
}
wait_until 3 grown ||
  fail "after 50 MB the figures grew by $(received_growth) KB received, $(sent_growth) KB sent"
read -r system_received1 system_sent1 <<<"$(system_totals)"
screenshot "$MONITOR" linux-monitor-traffic

# Rounded to whole KB, each label can be off by one.
system_received=$(((system_received1 - system_received0) / 1024))
system_sent=$(((system_sent1 - system_sent0) / 1024))
[ "$(received_growth)" -le $((system_received + 1)) ] ||
  fail "Received grew by $(received_growth) KB, the system's counters by $system_received KB"
[ "$(sent_growth)" -le $((system_sent + 1)) ] ||
  fail "Sent grew by $(sent_growth) KB, the system's counters by $system_sent KB"
note "50 MB through loopback: Received +$(received_growth) KB, Sent +$(sent_growth) KB"

echo "PASS: monitor figures follow the traffic"
