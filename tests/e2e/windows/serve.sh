#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintrel-cli.exe serve under Wine: the metrics page at /metrics on a free loopback port, in the
# form promtool accepts, the bytes of the loopback counted; 404 and 405 beside it; a second
# server on the same port ends with status 1 and says why.
source "$(dirname "$0")/wine.bash"
CLI="$LINTREL_BUILD/src/cli/lintrel-cli.exe"
[ -f "$CLI" ] || fail "$CLI is not built"
scratch=$(mktemp -d "$LINTREL_BUILD/serve-e2e.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && stop_pids "$server"
  rm -rf "$scratch"
}
trap cleanup EXIT

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$WINE_RUN" "$CLI" serve --listen "127.0.0.1:$port" >"$scratch/out" 2>&1 &
server=$!

# The status line and the body of one request, or nothing while nobody answers.
get() {
  /usr/bin/python3 - "$port" "$1" "$2" <<'PYTHON'
import socket, sys
port, method, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
    connection.sendall(("%s %s HTTP/1.1\r\nHost: x\r\n\r\n" % (method, path)).encode())
    answer = b""
    while part := connection.recv(65536):
        answer += part
head, _, body = answer.partition(b"\r\n\r\n")
sys.stdout.write(head.split(b"\r\n")[0].decode() + "\n" + body.decode())
PYTHON
}
answers() { get GET /metrics >"$scratch/page" && [ -s "$scratch/page" ]; }
wait_until 120 answers || fail "no answer at /metrics: $(cat "$scratch/out")"
[ "$(head -1 "$scratch/page")" = "HTTP/1.1 200 OK" ] || fail "GET /metrics: $(head -3 "$scratch/page")"
sed 1d "$scratch/page" >"$scratch/body"
grep -q '^lintrel_build_info{version="[0-9.]*"} 1$' "$scratch/body" ||
  fail "no lintrel_build_info: $(head -5 "$scratch/body")"
if command -v promtool >/dev/null; then
  said=$(promtool check metrics <"$scratch/body" 2>&1) || fail "promtool: $said"
  [ -z "$said" ] || fail "promtool: $said"
fi

# The loopback's received bytes grow by at least what is pushed through it (a reading is shared
# for half a second: the second page comes after it).
loopback_bytes() {
  get GET /metrics | sed -n 's/^lintrel_network_receive_bytes_total{interface="[^"]*"} \([0-9]*\)$/\1/p' |
    sort -n | tail -1
}
before=$(loopback_bytes)
push_through_loopback 30000000
sleep 0.6
after=$(loopback_bytes)
((after - before >= 30000000)) || fail "the busiest interface grew by $((after - before)) bytes, not 30000000"

[ "$(get GET /nothing | head -1)" = "HTTP/1.1 404 Not Found" ] || fail "GET /nothing: $(get GET /nothing | head -1)"
[ "$(get POST /metrics | head -1)" = "HTTP/1.1 405 Method Not Allowed" ] || fail "POST /metrics"

status=0
timeout 60 "$WINE_RUN" "$CLI" serve --listen "127.0.0.1:$port" >"$scratch/second" 2>&1 || status=$?
[ "$status" = 1 ] || fail "a second server on the port: status $status"
grep -q "^lintrel-cli serve: cannot listen at 127.0.0.1:$port: Address already in use" "$scratch/second" ||
  fail "a second server on the port said: $(cat "$scratch/second")"
note "serve under Wine: the page, promtool, the loopback's bytes, 404, 405, the taken port"
