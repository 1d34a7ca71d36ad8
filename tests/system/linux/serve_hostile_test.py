#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli serve against hostile and careless clients, on the loopback of a network namespace
of its own, each case bounded in count and time.

10,000 requests from 50 connections at once: every one answered, the server's memory flat. Then
a client sending a byte a second, a request line of 1 MB, floods of headers, bad methods and
paths, clients gone mid-answer and a crowd of idle connections: the server answers or drops
each, within its few seconds, and keeps answering a well-behaved client beside them. A second
server on its port ends with status 1 and says why, as --listen's bad values do.
"""
import os
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from namespace_test_steps import cli_in_own_namespace, fail  # noqa: E402
from serve_steps import exchange, free_port, start_serve, status_of, wait_for  # noqa: E402

SCRAPE = b"GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n"
# The server drops a request that has not come whole within this (it allows 5 s).
DROPPED_WITHIN = 12


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    fail("no VmRSS for %d" % pid)


def check_scrape(port, what):
    answer = exchange(port, SCRAPE)
    if status_of(answer) != 200 or b"lintrel_network_receive_bytes_total" not in answer:
        fail("after %s, a scrape got %r" % (what, answer[:200]))


def check_many_at_once(port, pid):
    failures = []

    def client(count):
        for _ in range(count):
            try:
                answer = exchange(port, SCRAPE)
                if status_of(answer) != 200 or not answer.endswith(b"\n"):
                    failures.append(answer[:100])
            except OSError as error:
                failures.append(repr(error))

    def round_of(each):
        clients = [threading.Thread(target=client, args=(each,)) for _ in range(50)]
        for thread in clients:
            thread.start()
        for thread in clients:
            thread.join()

    round_of(20)  # 1,000 to let the server's memory settle
    settled = rss_kib(pid)
    round_of(180)  # 9,000 more
    grown = rss_kib(pid) - settled
    if failures:
        fail("%d of 10,000 requests failed, the first: %s" % (len(failures), failures[0]))
    # AddressSanitizer keeps freed memory aside (its quarantine): memory is checked without it.
    if grown > 2048 and "ASAN_OPTIONS" not in os.environ:
        fail("the server's memory grew by %d KiB over 9,000 requests (from %d KiB)"
             % (grown, settled))
    print("10,000 requests answered; memory %d KiB after 1,000, %+d KiB after 9,000 more"
          % (settled, grown))


def dropped_in_time(connection, what, send=None):
    """Waits for the server to close the connection, sending what `send` gives meanwhile."""
    start = time.monotonic()
    connection.settimeout(0.5)
    while time.monotonic() - start < DROPPED_WITHIN:
        try:
            if send:
                connection.send(send())
            if connection.recv(65536) == b"":
                return time.monotonic() - start
        except socket.timeout:
            continue
        except OSError:
            return time.monotonic() - start
    fail("%s was not dropped within %d s" % (what, DROPPED_WITHIN))


def check_slow_client(port):
    slow = socket.create_connection(("127.0.0.1", port))
    request = iter(SCRAPE * 10)
    outcome = {}

    def trickle():
        def one_byte():
            time.sleep(1)
            return bytes([next(request)])
        outcome["after"] = dropped_in_time(slow, "a client sending a byte a second", one_byte)
    thread = threading.Thread(target=trickle)
    thread.start()
    time.sleep(1.5)
    check_scrape(port, "a slow client came")  # answered meanwhile
    thread.join()
    slow.close()
    print("a client sending a byte a second dropped after %.1f s" % outcome["after"])


def check_large_requests(port):
    cases = [
        ("a request line of 1 MB", b"GET /" + b"a" * (1 << 20) + b" HTTP/1.1\r\n\r\n"),
        ("10,000 headers", b"GET /metrics HTTP/1.1\r\n" + b"X-Flood: 1\r\n" * 10000 + b"\r\n"),
        ("a header of 1 MB", b"GET /metrics HTTP/1.1\r\nX-Big: " + b"b" * (1 << 20) + b"\r\n\r\n"),
    ]
    for what, request in cases:
        start = time.monotonic()
        try:
            answer = exchange(port, request, timeout=DROPPED_WITHIN)
        except OSError:
            answer = b""  # dropped while the client was still sending
        if answer and status_of(answer) not in (400, 414, 431):
            fail("%s got %r" % (what, answer[:200]))
        if time.monotonic() - start > DROPPED_WITHIN:
            fail("%s took %.1f s" % (what, time.monotonic() - start))
        check_scrape(port, what)


def check_bad_requests(port):
    cases = [
        (b"FOO /metrics HTTP/1.1\r\n\r\n", (400, 405)),
        (b"POST /metrics HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", (405,)),
        (b"PUT /metrics HTTP/1.1\r\nContent-Length: 100000000\r\n\r\n", (405,)),
        (b"DELETE /metrics HTTP/1.1\r\n\r\n", (405,)),
        (b"GET / HTTP/1.1\r\n\r\n", (404,)),
        (b"GET /metrics/../../etc/passwd HTTP/1.1\r\n\r\n", (404,)),
        (b"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", (404,)),
        (b"GET /metricsx HTTP/1.1\r\n\r\n", (404,)),
        (b"GET metrics HTTP/1.1\r\n\r\n", (400, 404)),
        (b"GET /metrics HTTP/9.9\r\n\r\n", (400, 505)),
        (b"\x00\xff\xfe garbage\r\n\r\n", (400,)),
        (b"GET /metrics\r\n\r\n", (400,)),
    ]
    for request, statuses in cases:
        answer = exchange(port, request)
        if status_of(answer) not in statuses:
            fail("%r got %r, not %s" % (request, answer[:200], statuses))
    # HEAD: the page's headers without it.
    answer = exchange(port, b"HEAD /metrics HTTP/1.1\r\n\r\n")
    if status_of(answer) != 200 or not answer.endswith(b"\r\n\r\n"):
        fail("HEAD got %r" % answer[:300])
    check_scrape(port, "bad requests")


def check_gone_mid_answer(port):
    for number in range(200):
        connection = socket.create_connection(("127.0.0.1", port))
        connection.sendall(SCRAPE)
        if number % 2:
            # Reset at once: the server's answer meets a closed connection.
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        else:
            connection.recv(10)  # the first bytes of the answer, then gone
        connection.close()
    check_scrape(port, "200 clients gone mid-answer")


def check_idle_crowd(port):
    crowd = []
    for _ in range(300):
        try:
            crowd.append(socket.create_connection(("127.0.0.1", port), timeout=5))
        except OSError:
            break
    start = time.monotonic()
    for connection in crowd:
        dropped_in_time(connection, "an idle connection among %d" % len(crowd))
        connection.close()
    after = time.monotonic() - start
    check_scrape(port, "%d idle connections" % len(crowd))
    print("%d idle connections all dropped within %.1f s" % (len(crowd), after))


def check_port_taken(cli, port):
    """A second server on the same port: status 1 at once, with the address and the reason."""
    second = subprocess.run([cli, "serve", "--listen", "127.0.0.1:%d" % port],
                            capture_output=True, text=True, timeout=30)
    said = "lintrel-cli serve: cannot listen at 127.0.0.1:%d: Address already in use\n" % port
    if (second.returncode, second.stdout, second.stderr) != (1, "", said):
        fail("a second server on the port: status %d, %r, %r"
             % (second.returncode, second.stdout, second.stderr))


def check_listen_errors(cli):
    """--listen's usage errors (status 2) and addresses that cannot be listened at (status 1)."""
    try_help = "Try 'lintrel-cli --help' for more information.\n"
    usage = "lintrel-cli serve: --listen needs ADDRESS:PORT (127.0.0.1:9469, [::1]:9469), not '%s'\n"
    cases = [
        (["--listen", "9469"], 2, usage % "9469" + try_help),
        (["--listen=127.0.0.1:"], 2, usage % "127.0.0.1:" + try_help),
        (["--listen", "127.0.0.1:0"], 2, usage % "127.0.0.1:0" + try_help),
        (["--listen", "127.0.0.1:65536"], 2, usage % "127.0.0.1:65536" + try_help),
        (["--listen", "::1:9469"], 2, usage % "::1:9469" + try_help),
        (["--listen", ":9469"], 2, usage % ":9469" + try_help),
        (["--listen"], 2, "lintrel-cli serve: --listen needs a value\n" + try_help),
        (["--port", "1"], 2, "lintrel-cli serve: unknown option '--port'\n" + try_help),
        (["--listen", "localhost:9469"], 1,
         "lintrel-cli serve: cannot listen at localhost:9469: not an IPv4 or IPv6 address\n"),
        (["--listen", "192.0.2.1:9469"], 1,
         "lintrel-cli serve: cannot listen at 192.0.2.1:9469: Cannot assign requested address\n"),
    ]
    for args, status, said in cases:
        result = subprocess.run([cli, "serve", *args], capture_output=True, text=True, timeout=30)
        if (result.returncode, result.stdout, result.stderr) != (status, "", said):
            fail("serve %s: status %d, %r, %r" % (args, result.returncode, result.stdout,
                                                  result.stderr))


def main():
    cli = cli_in_own_namespace(__file__)
    os.system("ip link set lo up")
    port = free_port()
    server = start_serve(cli, port)
    try:
        check_listen_errors(cli)
        check_port_taken(cli, port)
        check_many_at_once(port, server.pid)
        check_slow_client(port)
        check_large_requests(port)
        check_bad_requests(port)
        check_gone_mid_answer(port)
        check_idle_crowd(port)
        if server.poll() is not None:
            fail("the server ended with status %d: %s" % (server.returncode, server.stderr.read()))
        check_scrape(port, "everything")
    finally:
        server.kill()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
