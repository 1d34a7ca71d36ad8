# SPDX-License-Identifier: MIT
"""What the tests of lintrel-cli serve share: a free loopback port, the server started and
waited for, one plain HTTP exchange."""
import socket
import subprocess
import time

from namespace_test_steps import fail


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_serve(cli, port):
    """lintrel-cli serve on the loopback port, once it says it serves."""
    server = subprocess.Popen([cli, "serve", "--listen", "127.0.0.1:%d" % port],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if line != "Serving the metrics at http://127.0.0.1:%d/metrics\n" % port:
        server.kill()
        fail("serve said %r, %r" % (line, server.stderr.read()))
    return server


def exchange(port, request, timeout=10):
    """Sends the request's bytes on a new connection; the whole answer, until the server closes."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
        connection.sendall(request)
        answer = b""
        while True:
            part = connection.recv(65536)
            if not part:
                return answer
            answer += part


def status_of(answer):
    first = answer.split(b"\r\n", 1)[0].split()
    return int(first[1]) if len(first) >= 2 and first[0].startswith(b"HTTP/") else None


def wait_for(condition, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("%s did not come within %d s" % (what, seconds))
