# SPDX-License-Identifier: MIT
"""What the usage tests in a network namespace share: the links, known traffic over them,
recorders started and ended, and `usage --json` set against /proc/net/dev."""
import json
import signal
import socket
import subprocess
import threading
import time

from namespace_test_steps import fail, proc_net_dev, silence_ipv6

PAIR = ("lintrel0", "lintrel1")
PAYLOAD = 1400
WAIT_SECONDS = 20


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def set_up_links():
    silence_ipv6()
    run("ip", "link", "set", "lo", "up")
    run("ip", "link", "add", PAIR[0], "type", "veth", "peer", "name", PAIR[1])
    for end in PAIR:
        run("ip", "link", "set", end, "up")


class Traffic:
    """Datagrams over the loopback and raw frames over the pair, from a thread of their own."""

    def __init__(self):
        self.loopback = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.pair = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
        self.pair.bind((PAIR[0], 0))
        self.stop = threading.Event()
        self.thread = None

    def push(self, datagrams):
        payload = b"x" * PAYLOAD
        # To everyone, of an experimental type that nothing on the other end takes.
        frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + payload
        for _ in range(datagrams):
            try:
                self.loopback.sendto(payload, ("127.0.0.1", 9))
            except ConnectionRefusedError:
                pass  # the answer to an earlier datagram; this one went out all the same
            self.pair.send(frame)

    def start(self):
        def keep_pushing():
            while not self.stop.is_set():
                self.push(50)
                time.sleep(0.001)
        self.stop.clear()
        self.thread = threading.Thread(target=keep_pushing)
        self.thread.start()

    def end(self):
        self.stop.set()
        self.thread.join()


def start_recorder(cli, environment):
    recorder = subprocess.Popen([cli, "record"], env=environment, stderr=subprocess.PIPE,
                                text=True)
    # It sleeps only once it has read the table: from then on its readings count.
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/syscall" % recorder.pid) as call:
                if call.read().split(" ")[0] in ("35", "230"):  # nanosleep, clock_nanosleep
                    return recorder
        except OSError:
            pass
        if recorder.poll() is not None:
            fail("record ended at once: %s" % recorder.stderr.read())
        time.sleep(0.01)
    fail("record did not take its first reading within %d s" % WAIT_SECONDS)


def end_recorder(recorder):
    recorder.send_signal(signal.SIGTERM)
    try:
        _, errors = recorder.communicate(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        recorder.kill()
        fail("record did not end within %d s of SIGTERM" % WAIT_SECONDS)
    if recorder.returncode != 0 or errors:
        fail("record ended with status %d: %s" % (recorder.returncode, errors))


def recorded(cli, environment, *entry):
    """{"received", "sent"} summed over the days `usage` shows for the entry."""
    answer = subprocess.run([cli, "usage", "--json"] + list(entry), env=environment,
                            capture_output=True, text=True)
    if answer.returncode != 0:
        fail("usage %s: status %d, %s" % (" ".join(entry), answer.returncode, answer.stderr))
    periods = json.loads(answer.stdout)["periods"]
    return (sum(p["received"] for p in periods), sum(p["sent"] for p in periods))


def growth(base, now, names):
    return (sum(now[n][0] - base[n][0] for n in names), sum(now[n][1] - base[n][1] for n in names))


def check_exact(cli, environment, base, what):
    kernel = proc_net_dev()
    for entry, names in ((["--interface", "lo"], ["lo"]),
                         (["--interface", PAIR[0]], [PAIR[0]]),
                         ([], list(PAIR))):
        got, wanted = recorded(cli, environment, *entry), growth(base, kernel, names)
        if got != wanted:
            fail("%s: usage %s gives %s bytes (received, sent); the kernel counted %s" % (
                what, " ".join(entry) or "(All Interfaces)", got, wanted))
    return kernel
