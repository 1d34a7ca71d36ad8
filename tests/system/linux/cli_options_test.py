#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli's options, usage errors and JSON, where the kernel's interface indexes have gaps.

In a network namespace of its own: the loopback and three veth pairs, each pair carrying a number
of bytes of its own (raw frames sent on one end, which the other receives and drops), then the
second pair deleted, so that the kernel's indexes have a gap while the list positions run on
from 1. The namespace is otherwise silent (no IPv6, no addresses). The table and the JSON
must show both; --interface must take the position and the name, in both spellings of an option;
watch must follow its interface by index when a link before it goes, and end with status 1 when
its own goes; every usage error must end at once with status 2 and the pointer to --help; a
reading that cannot be taken must say its error and the system's reason.
"""
import json
import os
import re
import resource
import select
import socket
import subprocess
import tempfile
import time

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev, silence_ipv6

PAIRS = (("lintrel1a", "lintrel1b"), ("lintrel2a", "lintrel2b"), ("lintrel3a", "lintrel3b"))
GONE = "lintrel2a"
TRY_HELP = "Try 'lintrel-cli --help' for more information."
WATCH_KEYS = [
    "received", "receivedBytes", "sent", "sentBytes", "download", "downloadBytes", "upload",
    "uploadBytes", "downloadTop", "downloadTopBytes", "uploadTop", "uploadTopBytes",
    "downloadAverage", "downloadAverageBytes", "uploadAverage", "uploadAverageBytes",
]


def run(cli, *args, **options):
    # A usage error must end at once: a watch that started instead would run until the timeout.
    return subprocess.run([cli, *args], capture_output=True, text=True, timeout=30, **options)


def ip(*args):
    result = subprocess.run(["ip", *args], capture_output=True, text=True)
    if result.returncode != 0:
        fail("ip %s: %s" % (" ".join(args), result.stderr))
    return result.stdout


def set_up_links():
    """The pairs, each with bytes of its own; the second deleted. The links in index order."""
    silence_ipv6()
    ip("link", "set", "lo", "up")
    for number, (end, peer) in enumerate(PAIRS, start=1):
        ip("link", "add", end, "type", "veth", "peer", "name", peer)
        ip("link", "set", end, "up")
        ip("link", "set", peer, "up")
        sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
        sender.bind((end, 0))
        # To everyone, of an experimental type that nothing on the other end takes.
        frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"x" * 100 * number
        for _ in range(number * 3):
            sender.send(frame)
        sender.close()
    ip("link", "delete", GONE)
    links = json.loads(ip("-json", "link", "show"))
    indexes = [link["ifindex"] for link in links]
    if indexes != sorted(indexes) or indexes == list(range(1, len(indexes) + 1)):
        fail("the kernel's indexes %s have no gap to test with" % indexes)
    return [(link["ifname"], link["ifindex"]) for link in links]


def check_help_and_version(cli):
    version = None
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "CMakeLists.txt")) as lists:
        version = re.search(r"project\(Lintrel VERSION ([0-9.]+)", lists.read()).group(1)
    for args in (["--help"], ["-h"], ["help"], ["watch", "--help"], ["info", "-h"],
                 ["interfaces", "--json", "--help"]):
        result = run(cli, *args)
        if (result.returncode, result.stderr) != (0, "") or not result.stdout.startswith(
                "Usage: lintrel-cli interfaces [--json]\n"):
            fail("%s: status %d, %r, %r" % (args, result.returncode, result.stdout, result.stderr))
        for option in ("--interface N|NAME", "--count N", "--json", "--version"):
            if option not in result.stdout:
                fail("%s: the help does not mention %s" % (args, option))
    result = run(cli, "--version")
    if result.returncode != 0 or result.stdout.splitlines()[0] != "lintrel-cli " + version:
        fail("--version: status %d, %r" % (result.returncode, result.stdout))
    with open("/dev/full", "w") as full:
        for args in (["--help"], ["--version"], ["interfaces"]):
            status = subprocess.run([cli, *args], stdout=full, stderr=subprocess.DEVNULL,
                                    timeout=30).returncode
            if status != 1:
                fail("%s into a full disk: status %d" % (args, status))


def check_usage_errors(cli, count):
    cases = [
        ([], "lintrel-cli: a command is needed"),
        (["bogus"], "lintrel-cli: unknown command 'bogus'"),
        (["interfaces", "--bogus"], "lintrel-cli interfaces: unknown option '--bogus'"),
        (["interfaces", "--json=1"], "lintrel-cli interfaces: --json takes no value"),
        (["watch", "--count", "0"], "lintrel-cli watch: --count needs a whole number of 1 or more"),
        (["watch", "--count=-1"], "lintrel-cli watch: --count needs a whole number of 1 or more"),
        (["watch", "--count", "2x"], "lintrel-cli watch: --count needs a whole number"),
        (["watch", "--count", "99999999999999999999"],
         "lintrel-cli watch: --count 99999999999999999999 is too large: at most 2147483647"),
        (["watch", "--count=2147483648"],
         "lintrel-cli watch: --count 2147483648 is too large: at most 2147483647"),
        (["watch", "--count", "-99999999999999999999"],
         "lintrel-cli watch: --count needs a whole number of 1 or more"),
        (["watch", "--count", "99999999999999999999x"],
         "lintrel-cli watch: --count needs a whole number of 1 or more"),
        (["watch", "--count"], "lintrel-cli watch: --count needs a value"),
        (["watch", "-c", "1"], "lintrel-cli watch: unknown option '-c'"),
        (["watch", "--interface", str(count + 1)],
         "lintrel-cli watch: --interface %d: no interface at that position (the reading has %d;"
         % (count + 1, count)),
        (["watch", "--interface=" + GONE],
         "lintrel-cli watch: --interface %s: no interface has that name or description" % GONE),
        (["watch", "--interface="], "lintrel-cli watch: --interface: an empty name"),
        (["watch", "--interface", "-1"], "lintrel-cli watch: --interface -1: no interface has"),
        (["watch", "--interface", "1", "--json", "--bogus"],
         "lintrel-cli watch: unknown option '--bogus'"),
        (["info", "--interface", "999999999999"], "lintrel-cli info: --interface 999999999999: "
                                                  "no interface at that position"),
        (["info", "--interface", "LINTREL1A"], "lintrel-cli info: --interface LINTREL1A: no"),
        (["info", "--count", "1"], "lintrel-cli info: unknown option '--count'"),
        (["usage", "--hours", "--months"],
         "lintrel-cli usage: one of --hours, --days and --months at most"),
        (["usage", "--interface", GONE],
         "lintrel-cli usage: --interface %s: no interface has that name or description" % GONE),
        (["usage", "--days=30"], "lintrel-cli usage: --days takes no value"),
        (["record", "--json"], "lintrel-cli record: unknown option '--json'"),
    ]
    for args, said in cases:
        result = run(cli, *args)
        lines = result.stderr.splitlines()
        if (result.returncode != 2 or result.stdout or len(lines) != 2
                or not lines[0].startswith(said) or lines[1] != TRY_HELP):
            fail("%s: status %d, %r, %r" % (args, result.returncode, result.stdout, result.stderr))


def check_table_and_json(cli, links):
    table = run(cli, "interfaces")
    rows = [line.split() for line in table.stdout.splitlines()]
    if table.returncode != 0 or rows[0][:3] != ["#", "Index", "Description"]:
        fail("interfaces: status %d, %r" % (table.returncode, table.stdout))
    if [row[:3] for row in rows[1:]] != [[str(position), str(index), name] for position, (
            name, index) in enumerate(links, start=1)]:
        fail("the table's positions, indexes and names %s, the kernel's %s" % (rows[1:], links))

    listing = run(cli, "interfaces", "--json")
    records = json.loads(listing.stdout)
    if [(r["Position"], r["InterfaceName"], r["InterfaceIndex"]) for r in records] != [
            (position, name, index) for position, (name, index) in enumerate(links, start=1)]:
        fail("the JSON's positions, names and indexes: %s" % listing.stdout)
    for record in records:
        for key, value in record.items():
            if isinstance(value, str) and ("\0" in value or value != value.rstrip()):
                fail("%s of %s: %r" % (key, record["InterfaceName"], value))
        if record["InterfaceDescription"] != record["InterfaceName"]:
            fail("a link without an alias is described by its name: %s" % record)

    # An up veth runs at 10,000 Mb/s, past what 32 bits of bits per second hold; the loopback
    # has no speed.
    speeds = [(r["InterfaceName"], r["Speed"]) for r in records]
    if speeds != [(name, 0 if name == "lo" else 10 ** 10) for name, _ in links]:
        fail("the JSON's speeds: %s" % speeds)
    for row in rows[1:]:
        loopback = row[2] == "lo"
        if row[5:6 if loopback else 7] != (["-"] if loopback else ["10", "Gb/s"]):
            fail("the table's speed of %s: %s" % (row[2], row))
    return records


def watch_json(cli, *arg_lists):
    """The ticks of `watch --json` with each list of arguments, all run at once: each waits for
    the turn of a second."""
    watches = [subprocess.Popen([cli, "watch", "--json", *args], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True) for args in arg_lists]
    ticks = []
    for args, watch in zip(arg_lists, watches):
        output, errors = watch.communicate(timeout=30)
        if watch.returncode != 0 or errors:
            fail("watch --json %s: status %d, %r" % (args, watch.returncode, errors))
        ticks.append([json.loads(line) for line in output.splitlines()])
    return ticks


def check_watch_entries(cli, links):
    kernel = proc_net_dev()
    cases = []
    for position, (name, index) in enumerate(links, start=1):
        cases += [(name, ["--interface", str(position), "--count", "1"]),
                  (name, ["--interface=%d" % position, "--count", "1"]),
                  (name, ["--interface", name, "--count", "1"]),
                  (name, ["--count=1", "--interface=" + name])]
    for (name, args), ticks in zip(cases, watch_json(cli, *[args for _, args in cases])):
        if len(ticks) != 1 or list(ticks[0]) != WATCH_KEYS:
            fail("watch %s: %s" % (args, ticks))
        if (ticks[0]["receivedBytes"], ticks[0]["sentBytes"]) != kernel[name]:
            fail("watch %s: %s; %s carried %s" % (args, ticks[0], name, kernel[name]))
    everything, two = watch_json(cli, ["--count", "1"], ["--count=2"])
    network = [carried for name, carried in kernel.items() if name != "lo"]
    if (everything[0]["receivedBytes"], everything[0]["sentBytes"]) != (
            sum(r for r, _ in network), sum(s for _, s in network)):
        fail("All Interfaces: %s; the links carried %s" % (everything, kernel))
    if len(two) != 2:
        fail("--count=2 printed %d ticks" % len(two))

    # The texts are the window's, without the blanks that pad them there.
    plain = run(cli, "watch", "--count", "1", "--interface", links[2][0])
    tick = watch_json(cli, ["--count", "1", "--interface", links[2][0]])[0][0]
    lines = plain.stdout.split("\n")
    if plain.returncode != 0 or lines[8:] != ["", ""]:
        fail("watch, plain: %r" % plain.stdout)
    shown = lines[:8]
    order = ["received", "sent", "download", "upload", "downloadTop", "uploadTop",
             "downloadAverage", "uploadAverage"]
    texts = [tick[key] for key in order]
    # Some lines of the window end in a blank ("Down: 0 BS "): the JSON's never do.
    if [line.rstrip() for line in shown] != texts or shown == texts:
        fail("the plain lines %s, the JSON texts %s" % (shown, texts))
    if not tick["sent"].startswith("Sent: ") or not tick["download"].startswith("Down: "):
        fail("watch's texts: %s" % tick)


def read_line(process, deadline):
    """The next line of the process's output, or None once it ended or the deadline passed."""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], 0.5)
        if ready:
            line = process.stdout.readline()
            return line or None
    return None


def check_watch_follows_its_interface(cli, links):
    name, index = links[-1]
    kernel = proc_net_dev()
    watch = subprocess.Popen([cli, "watch", "--json", "--interface", name],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        first = read_line(watch, time.monotonic() + 10)
        # A link before it goes: the positions move up, the watch keeps to its interface.
        ip("link", "delete", links[1][0])
        read_line(watch, time.monotonic() + 10)  # may still be of the reading before
        after = read_line(watch, time.monotonic() + 10)
        for line in (first, after):
            tick = json.loads(line) if line else {}
            if (tick.get("receivedBytes"), tick.get("sentBytes")) != kernel[name]:
                fail("watch --interface %s printed %r; %s carried %s" % (name, line, name,
                                                                       kernel[name]))
        ip("link", "delete", name)
        status = watch.wait(timeout=10)
    finally:
        watch.kill()
        watch.wait()
    said = watch.stderr.read()
    if status != 1 or said != "lintrel-cli watch: interface %s (index %d) went away\n" % (name,
                                                                                          index):
        fail("the watched interface went away: status %s, %r" % (status, said))


def check_failed_reading(cli):
    # With one file descriptor to spare the loader starts the program, but the table's second
    # netlink socket cannot be opened: the message gives the system's reason.
    def one_spare_descriptor():
        resource.setrlimit(resource.RLIMIT_NOFILE, (4, 4))

    for verb in ("interfaces", "watch", "info"):
        result = run(cli, verb, preexec_fn=one_spare_descriptor)
        said = ("lintrel-cli %s: the interface table could not be read (error 50, the system "
                "gives no interface table to this program: netlink socket: Too many open "
                "files)\n" % verb)
        if (result.returncode, result.stdout, result.stderr) != (1, "", said):
            fail("%s without sockets: status %d, %r, %r" % (verb, result.returncode,
                                                           result.stdout, result.stderr))


def main():
    cli = cli_in_own_namespace(__file__)
    os.environ["LC_ALL"] = "C"
    # usage reads a database: none, in a folder that is the test's own.
    os.environ["XDG_DATA_HOME"] = tempfile.mkdtemp(prefix="lintrel-options-")
    links = set_up_links()
    check_help_and_version(cli)
    check_usage_errors(cli, len(links))
    check_table_and_json(cli, links)
    check_watch_entries(cli, links)
    check_failed_reading(cli)
    check_watch_follows_its_interface(cli, links)
    os.rmdir(os.environ["XDG_DATA_HOME"])  # usage made nothing in it
    print("PASS: lintrel-cli's options, errors and JSON, with gaps in the interface indexes")


if __name__ == "__main__":
    main()
