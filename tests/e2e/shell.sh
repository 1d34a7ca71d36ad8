# SPDX-License-Identifier: MIT
# What the end-to-end scripts of both programs share; linux/lib.sh and windows/wine.bash source
# it.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "-- $*"; }

# The first N lines of the input, read to its end: a writer that head leaves behind dies of
# SIGPIPE, and pipefail takes that for the failure of the whole pipe (and set -e ends the test
# without a word).
first_lines() { sed -n "1,${1}p"; }

# Runs "$@" every 0.1 s until it succeeds or the (whole) seconds are over; false when they are.
# The command runs anew each time: give it a function, not a "$(...)" worked out once.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Conditions for wait_until that run their command anew at each try.
has_output() { [ -n "$("$@")" ]; }
no_output() { [ -z "$("$@")" ]; }
output_is() {
  local wanted=$1
  shift
  [ "$("$@")" = "$wanted" ]
}

# Stops the given processes, the last one first; one that has not gone after 5 s is killed.
stop_pids() {
  local i pid
  for ((i = $#; i >= 1; i--)); do kill "${!i}" 2>/dev/null || true; done
  for pid in "$@"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}

# Sends the given number of bytes through the loopback, from one socket of this machine to
# another, and returns once the receiver has read them all.
push_through_loopback() {
  /usr/bin/python3 - "$1" <<'PYTHON'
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
    client.sendall(bytes(amount))
reader.join()
PYTHON
}
