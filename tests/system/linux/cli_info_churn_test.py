#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli info under link churn: every line describes the interface that was asked for.

In a network namespace of its own: many veth pairs, then the target pair (tgt0 with an alias,
an address, an MTU, traffic and a state of its own), then more pairs behind it. While the pairs
before it are deleted, `info --interface tgt0 --json` runs again and again; each of its readings
finds tgt0 at another position, and every line of every run must still be tgt0's. Then tgt0
itself goes while runs are under way: a run either ends before, with tgt0's lines, or says that
the interface went away (status 1, and the lines it printed still tgt0's), or finds no tgt0.
"""
import json
import os
import socket
import subprocess
import time

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev, silence_ipv6

BEFORE = 200  # pairs before the target, deleted while info runs
AFTER = 50  # pairs behind it, which a fixed position would come to read
TARGET = ("tgt0", "tgt1")
ALIAS = "the target link"
ADDRESS = "02:0a:00:05:ff:10"
PEER_ADDRESS = "02:0a:00:05:ff:11"
MTU = 1234
# Lines whose value tells tgt0 from every other link of the namespace.
TELLING = ("Description", "Adapter Address", "Maximum Transmission Unit", "Bytes Received",
           "Bytes Sent", "Unicast Packets Received", "Unicast Packets Sent", "Operational Status")


def ip_batch(commands):
    result = subprocess.run(["ip", "-batch", "-"], input="".join(c + "\n" for c in commands),
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("ip -batch: %s" % result.stderr)


def send_frames(device, destination, count, size):
    """Unicast frames of an experimental type, which the other end receives and drops."""
    sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
    sender.bind((device, 0))
    frame = (bytes.fromhex(destination.replace(":", "")) + b"\x02\x00\x00\x00\x00\x01"
             + b"\x88\xb5" + b"x" * size)
    for _ in range(count):
        sender.send(frame)
    sender.close()


def set_up_links():
    silence_ipv6()
    pairs = ["link add churn%da type veth peer name churn%db" % (n, n) for n in range(BEFORE)]
    ip_batch(["link set lo up"] + pairs)
    ip_batch(["link add %s type veth peer name %s" % TARGET,
              "link set %s address %s mtu %d alias \"%s\" up" % (TARGET[0], ADDRESS, MTU, ALIAS),
              "link set %s address %s mtu %d up" % (TARGET[1], PEER_ADDRESS, MTU)])
    ip_batch(["link add later%da type veth peer name later%db" % (n, n) for n in range(AFTER)])
    send_frames(TARGET[0], PEER_ADDRESS, 7, 300)  # tgt0 sends
    send_frames(TARGET[1], ADDRESS, 3, 500)  # and receives


def run_info(cli):
    return subprocess.run([cli, "info", "--interface", TARGET[0], "--json"],
                          capture_output=True, text=True, timeout=60)


def values(output):
    return {line["name"]: line["value"] for line in json.loads(output)}


def check_is_target(result, wanted, what):
    """Every line printed is tgt0's as it stood before the churn (the namespace is quiet)."""
    lines = json.loads(result.stdout) if result.stdout else []
    for line in lines:
        if line["value"] != wanted[line["name"]]:
            fail("%s: line %s; tgt0's is %r" % (what, line, wanted[line["name"]]))
    return lines


def churn_while_info_runs(cli, wanted):
    # One after another, as fast as the kernel lets veth pairs go: some tens a second.
    deleter = subprocess.Popen(["ip", "-batch", "-"], stdin=subprocess.PIPE, text=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deleter.stdin.write("".join("link delete churn%da\n" % n for n in range(BEFORE)))
    deleter.stdin.close()
    runs = moved = 0
    start = time.monotonic()
    while deleter.poll() is None or runs < 20:
        before = len(proc_net_dev())
        result = run_info(cli)
        runs += 1
        moved += len(proc_net_dev()) != before
        what = "run %d" % runs
        if result.returncode != 0:
            fail("%s: status %d, %r" % (what, result.returncode, result.stderr))
        if len(check_is_target(result, wanted, what)) != 13:
            fail("%s: %s" % (what, result.stdout))
        if time.monotonic() - start > 60:
            fail("the churn took more than a minute")
    if deleter.wait() != 0:
        fail("deleting the pairs: %s" % deleter.stderr.read())
    # Runs during which links went are what this test is about.
    if moved < 3:
        fail("only %d of %d runs saw links go" % (moved, runs))
    print("-- %d runs, %d while links went, every line tgt0's" % (runs, moved))


def target_goes_while_info_runs(cli, wanted):
    runs = [subprocess.Popen([cli, "info", "--interface", TARGET[0], "--json"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            for _ in range(8)]
    ip_batch(["link delete %s" % TARGET[0]])
    outcomes = {"complete": 0, "went away": 0, "no tgt0": 0}
    for number, process in enumerate(runs, start=1):
        output, errors = process.communicate(timeout=60)
        result = subprocess.CompletedProcess(process.args, process.returncode, output, errors)
        what = "run %d as tgt0 went" % number
        lines = check_is_target(result, wanted, what)
        if result.returncode == 0 and not errors and len(lines) == 13:
            outcomes["complete"] += 1
        elif result.returncode == 1 and errors.startswith(
                "lintrel-cli info: interface tgt0 (index ") and errors.endswith(") went away\n"):
            outcomes["went away"] += 1
        elif result.returncode == 2 and not output and "no interface has that name" in errors:
            outcomes["no tgt0"] += 1
        else:
            fail("%s: status %d, %r, %r" % (what, result.returncode, output, errors))
    print("-- runs as tgt0 went: %s" % outcomes)


def main():
    cli = cli_in_own_namespace(__file__)
    os.environ["LC_ALL"] = "C"
    set_up_links()
    first = run_info(cli)
    if first.returncode != 0:
        fail("info before the churn: status %d, %r" % (first.returncode, first.stderr))
    wanted = values(first.stdout)
    expected = {"Description": ALIAS, "Adapter Address": ADDRESS.upper().replace(":", "-"),
                "Maximum Transmission Unit": str(MTU), "Operational Status": "5"}
    if any(wanted[name] != value for name, value in expected.items()):
        fail("tgt0 before the churn: %s" % wanted)
    # Any other link's lines would show: its telling values all differ from tgt0's.
    for link in ("churn0a", "churn0b", "later%da" % (AFTER - 1)):
        other = subprocess.run([cli, "info", "--interface", link, "--json"], capture_output=True,
                               text=True, timeout=60)
        same = [name for name in TELLING if values(other.stdout)[name] == wanted[name]]
        if other.returncode != 0 or same:
            fail("%s is not told from tgt0 by %s" % (link, same))
    churn_while_info_runs(cli, wanted)
    target_goes_while_info_runs(cli, wanted)
    print("PASS: info's lines keep to the interface asked for while links come and go")


if __name__ == "__main__":
    main()
