#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli serve scraped by a real Prometheus server, once a second, in a network namespace.

A veth pair carries a known number of bytes and then nothing (no IPv6, no addresses): the
counter Prometheus stored after the last frame must equal /proc/net/dev. Bytes pushed over the
loopback at a steady pace for some seconds: Prometheus's rate() over a stretch of the push must
be within a few per cent of the bytes pushed in that stretch. promtool must find nothing to say
about the page, in both forms.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from namespace_test_steps import SKIP, cli_in_own_namespace, fail, silence_ipv6  # noqa: E402
from serve_steps import exchange, free_port, start_serve, status_of, wait_for  # noqa: E402

PAIR = ("lintrelp0", "lintrelp1")
FRAMES = 1000
FRAME = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"p" * 986  # 1,000 bytes
PUSH_SECONDS = 16
PUSH_RATE = 4 * 1024 * 1024  # bytes a second over the loopback
WINDOW = 10  # seconds of the push that rate() looks at


def ip(*args):
    result = subprocess.run(["ip", *args], capture_output=True, text=True)
    if result.returncode != 0:
        fail("ip %s: %s" % (" ".join(args), result.stderr))


def proc_net_dev_sent(link, column=8):
    """The link's sent bytes (column 8) or packets (9) in /proc/net/dev."""
    with open("/proc/net/dev") as table:
        for line in table.readlines()[2:]:
            name, fields = line.split(":", 1)
            if name.strip() == link:
                return int(fields.split()[column])
    fail("no %s in /proc/net/dev" % link)


def start_prometheus(folder, target_port):
    config = os.path.join(folder, "prometheus.yml")
    with open(config, "w") as text:
        text.write("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                   "scrape_configs:\n  - job_name: lintrel\n    static_configs:\n"
                   "      - targets: ['127.0.0.1:%d']\n" % target_port)
    port = free_port()
    log = open(os.path.join(folder, "prometheus.log"), "w")
    server = subprocess.Popen(
        ["prometheus", "--config.file=" + config,
         "--storage.tsdb.path=" + os.path.join(folder, "data"),
         "--web.listen-address=127.0.0.1:%d" % port],
        stdout=log, stderr=subprocess.STDOUT)

    def ready():
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/-/ready" % port, timeout=2) as page:
                return page.status == 200
        except OSError:
            return server.poll() is not None and fail("prometheus ended: " + open(log.name).read())
    wait_for(ready, "Prometheus's readiness", 60)
    return server, port


def query(port, expression, at=None):
    """The instant vector's samples: [(timestamp, value)]."""
    arguments = {"query": expression}
    if at is not None:
        arguments["time"] = "%.3f" % at
    url = "http://127.0.0.1:%d/api/v1/query?%s" % (port, urllib.parse.urlencode(arguments))
    with urllib.request.urlopen(url, timeout=10) as page:
        answer = json.load(page)
    if answer["status"] != "success":
        fail("%s: %s" % (expression, answer))
    return [(float(s["value"][0]), float(s["value"][1])) for s in answer["data"]["result"]]


def check_promtool(port):
    for accept in ("", "application/openmetrics-text; version=1.0.0"):
        request = "GET /metrics HTTP/1.1\r\nHost: x\r\nAccept: %s\r\n\r\n" % accept
        answer = exchange(port, request.encode())
        body = answer.split(b"\r\n\r\n", 1)[1]
        if status_of(answer) != 200 or b'interface="%s"' % PAIR[0].encode() not in body:
            fail("the page: %r" % answer[:300])
        if accept:
            continue  # promtool reads the classic form only
        check = subprocess.run(["promtool", "check", "metrics"], input=body, capture_output=True)
        if check.returncode != 0 or check.stdout or check.stderr:
            fail("promtool check metrics: %r %r" % (check.stdout, check.stderr))


def push_over_loopback():
    """Pushes at PUSH_RATE for PUSH_SECONDS; the (time, bytes so far) after every write."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    sender = socket.create_connection(listener.getsockname())
    receiver, _ = listener.accept()

    def drain():
        while receiver.recv(1 << 20):
            pass
    reader = threading.Thread(target=drain)
    reader.start()
    chunk = b"l" * 65536
    marks = []
    total = 0
    start = time.time()
    while time.time() - start < PUSH_SECONDS:
        # Paced by the clock: the chunk due by now, then a sleep until the next is.
        due = start + total / PUSH_RATE
        if due > time.time():
            time.sleep(due - time.time())
        sender.sendall(chunk)
        total += len(chunk)
        marks.append((time.time(), total))
    sender.close()
    reader.join()
    receiver.close()
    listener.close()
    return marks


def bytes_at(marks, moment):
    """The bytes pushed by the moment, from the marks around it."""
    before = [total for at, total in marks if at <= moment]
    return before[-1] if before else 0


def main():
    cli = cli_in_own_namespace(__file__)
    if shutil.which("prometheus") is None or shutil.which("promtool") is None:
        print("SKIP: no prometheus and promtool (Debian's prometheus package)")
        return SKIP
    silence_ipv6()
    ip("link", "set", "lo", "up")
    ip("link", "add", PAIR[0], "type", "veth", "peer", "name", PAIR[1])
    ip("link", "set", PAIR[0], "up")
    ip("link", "set", PAIR[1], "up")
    serve_port = free_port()
    serve = start_serve(cli, serve_port)
    folder = tempfile.mkdtemp(prefix="lintrel-prometheus-")
    prometheus = None
    try:
        check_promtool(serve_port)
        prometheus, port = start_prometheus(folder, serve_port)

        # The veth's known bytes, then the counter as Prometheus stored it after the last one.
        sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
        sender.bind((PAIR[0], 0))
        before = proc_net_dev_sent(PAIR[0])
        for _ in range(FRAMES):
            sender.send(FRAME)
        sender.close()
        if proc_net_dev_sent(PAIR[0]) - before != FRAMES * len(FRAME):
            fail("the veth sent %d bytes, not %d" % (proc_net_dev_sent(PAIR[0]) - before,
                                                     FRAMES * len(FRAME)))
        pushed_at = time.time()
        series = 'lintrel_network_transmit_bytes_total{interface="%s"}' % PAIR[0]
        stored = wait_for(lambda: [s for s in query(port, series) if s[0] > pushed_at + 1],
                          "a scrape after the frames")
        if stored[0][1] != proc_net_dev_sent(PAIR[0]):
            fail("Prometheus stored %d, /proc/net/dev says %d" % (stored[0][1],
                                                                    proc_net_dev_sent(PAIR[0])))
        packets = query(port, 'lintrel_network_transmit_packets_total{interface="%s"}' % PAIR[0])
        if [value for _, value in packets] != [proc_net_dev_sent(PAIR[0], 9)]:
            fail("Prometheus stored %s packets, /proc/net/dev says %d"
                 % (packets, proc_net_dev_sent(PAIR[0], 9)))

        # The loopback's rate over a stretch well inside the push.
        marks = push_over_loopback()
        start = marks[0][0]
        end_of_window = start + 3 + WINDOW
        wait_for(lambda: query(port, 'lintrel_network_receive_bytes_total{interface="lo"}')[0][0]
                 > end_of_window + 1, "a scrape after the push")
        rate = query(port, 'rate(lintrel_network_receive_bytes_total{interface="lo"}[%ds])'
                     % WINDOW, at=end_of_window)
        expected = (bytes_at(marks, end_of_window) - bytes_at(marks, end_of_window - WINDOW)) / WINDOW
        if not rate or abs(rate[0][1] - expected) > 0.04 * expected:
            fail("rate() says %s bytes a second, the push %.0f" % (rate, expected))
        up = query(port, 'up{job="lintrel"}')
        if [value for _, value in up] != [1.0]:
            fail("the target is not up: %s" % up)
        print("stored %d bytes as /proc/net/dev; rate %.0f against %.0f bytes a second pushed"
              % (stored[0][1], rate[0][1], expected))
    finally:
        if prometheus is not None:
            prometheus.terminate()
            prometheus.wait(timeout=30)
        serve.kill()
        serve.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
