#!/usr/bin/env bash
# The real program's figures under Wine follow real traffic: 50 MB pushed through a local TCP
# connection show in "Received:" and "Sent:" (All Interfaces: the loopback counts both ways)
# within two processed ticks, and not twice over.
source "$(dirname "$0")/common.bash"

PUSHED=$((50 * 1024 * 1024))

desktop_start
lintrel_start
wait_until 15 labels_filled || fail "the labels stay empty"
grep -qx 'selected=0' <(driver items "$MONITOR") || fail "All Interfaces is not chosen"
sleep 1.2 # a tick after the first: its totals are settled
received=$(label_number 'Received:')
sent=$(label_number 'Sent:')

note "50 MB through 127.0.0.1"
python3 - "$PUSHED" <<'PY'
import socket, sys, threading
size = int(sys.argv[1])
server = socket.create_server(("127.0.0.1", 0))
def sink():
    connection, _ = server.accept()
    left = size
    while left > 0:
        data = connection.recv(1 << 20)
        if not data:
            break
        left -= len(data)
    connection.close()
reader = threading.Thread(target=sink)
reader.start()
with socket.create_connection(server.getsockname()) as client:
    client.sendall(bytes(size))
reader.join()
PY

note "Received: and Sent: grow by it within two processed ticks"
pushed_kb=$((PUSHED / 1024))
grown() {
  local now_received now_sent
  now_received=$(label_number 'Received:')
  now_sent=$(label_number 'Sent:')
  ((now_received - received >= pushed_kb && now_sent - sent >= pushed_kb))
}
wait_until 3 grown || fail "Received: $received -> $(label_number 'Received:') KB," \
  "Sent: $sent -> $(label_number 'Sent:') KB, wanted each to grow by $pushed_kb KB"
for label in 'Received:' 'Sent:'; do
  before=$received
  [ "$label" = 'Sent:' ] && before=$sent
  growth=$(($(label_number "$label") - before))
  ((growth < 2 * pushed_kb)) || fail "$label grew by $growth KB for $pushed_kb KB pushed"
done

echo "PASS"
