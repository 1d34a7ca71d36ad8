#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli record and usage against the kernel's own /proc/net/dev.

In a network namespace of its own (no IPv6, no addresses: silent unless the test sends), with a
database in a folder of the test's own:
- a first recorder on the silent namespace leaves the database its start;
- known bytes over the loopback and a veth pair while `record` runs: `usage --json` equals
  /proc/net/dev's growth to the byte, per interface and for "All Interfaces" (the pair);
- recorders killed with SIGKILL at random moments, some in the middle of their last write,
  while traffic runs: the database always opens, it never holds more than the kernel counted,
  and once a recorder has run again it holds every byte;
- two recorders at once: each byte once;
- a link deleted: `usage` still finds it by its name.
"""
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev, silence_ipv6

PAIR = ("lintrel0", "lintrel1")
PAYLOAD = 1400
KILL_ROUNDS = 100
KILL_SECONDS = 45  # the rounds end by then, however slow the machine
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


def in_namespace(cli):
    set_up_links()
    folder = tempfile.mkdtemp(prefix="lintrel-usage-")
    environment = dict(os.environ, XDG_DATA_HOME=folder)
    database = os.path.join(folder, "lintrel", "usage.sqlite")
    traffic = Traffic()
    try:
        # The database's start: what the first recorder saw, on a silent namespace.
        base = proc_net_dev()
        end_recorder(start_recorder(cli, environment))
        if not os.path.exists(database):
            fail("the first recorder made no database at " + database)
        check_exact(cli, environment, base, "a recorder on a silent namespace")

        recorder = start_recorder(cli, environment)
        traffic.push(3000)
        end_recorder(recorder)
        kernel = check_exact(cli, environment, base, "known bytes with one recorder")
        if min(growth(base, kernel, ["lo"])) < 3000 * PAYLOAD:
            fail("the loopback carried only %s bytes" % (growth(base, kernel, ["lo"]),))

        # Killed at random moments: some while they sleep between readings, some in their
        # last write, which SIGTERM starts.
        chooser = random.Random(18)
        traffic.start()
        deadline = time.monotonic() + KILL_SECONDS
        rounds = 0
        while rounds < KILL_ROUNDS and time.monotonic() < deadline:
            rounds += 1
            recorder = start_recorder(cli, environment)
            time.sleep(chooser.uniform(0, 0.3))
            if chooser.random() < 0.7:
                recorder.send_signal(signal.SIGTERM)
                time.sleep(chooser.uniform(0, 0.02))
            recorder.kill()
            recorder.wait()
            kernel = proc_net_dev()
            got = recorded(cli, environment)
            if got[0] > growth(base, kernel, PAIR)[0] or got[1] > growth(base, kernel, PAIR)[1]:
                fail("round %d: the database holds %s bytes, more than the kernel's %s" % (
                    rounds, got, growth(base, kernel, PAIR)))
        traffic.end()
        end_recorder(start_recorder(cli, environment))
        check_exact(cli, environment, base, "after %d recorders killed" % rounds)

        # Two at once, as the window and record are: each byte once.
        first, second = start_recorder(cli, environment), start_recorder(cli, environment)
        traffic.push(2000)
        end_recorder(first)
        traffic.push(1000)
        end_recorder(second)
        kernel = check_exact(cli, environment, base, "two recorders at once")

        # A link that is gone is still named by its name.
        run("ip", "link", "del", PAIR[0])
        got, wanted = recorded(cli, environment, "--interface", PAIR[0]), growth(base, kernel,
                                                                                 [PAIR[0]])
        if got != wanted:
            fail("usage --interface %s once it is gone: %s, not %s" % (PAIR[0], got, wanted))
        print("PASS: usage equals /proc/net/dev's growth through %d killed recorders and two "
              "at once" % rounds)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    cli = cli_in_own_namespace(__file__)
    in_namespace(cli)


if __name__ == "__main__":
    sys.exit(main())
