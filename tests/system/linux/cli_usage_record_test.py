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
import os
import random
import shutil
import signal
import sys
import tempfile
import time

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev
from usage_steps import (PAIR, PAYLOAD, Traffic, check_exact, end_recorder, growth, recorded,
                         run, set_up_links, start_recorder)

KILL_ROUNDS = 100
KILL_SECONDS = 45  # the rounds end by then, however slow the machine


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
