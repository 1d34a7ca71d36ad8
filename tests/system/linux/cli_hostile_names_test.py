#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli's text output with link names and aliases that carry terminal escapes.

In a network namespace of its own: a veth whose alias sets the terminal's title, clears the
screen, starts a new line and holds a byte that is not UTF-8 and a C1 control; and a veth
whose name itself holds an escape and such a byte; and one with such a byte in its name and an
alias. The text of interfaces, info and watch (and
their messages) must reach the terminal with no control character in it and as valid UTF-8,
one table row a link; the JSON must keep the texts as they are; the name that is not UTF-8
must be accepted by --interface by its bytes and as the table shows it.
"""
import json
import os
import select
import subprocess
import time

from namespace_test_steps import cli_in_own_namespace, fail, silence_ipv6

ALIASED = b"hostile0"
ALIAS = b"\x1b]0;PWNED\x07\x1b[2J\r\nfake row\xff\xc2\x9b2J"
ALIAS_SHOWN = "\\x1b]0;PWNED\\x07\\x1b[2J\\r\\nfake row\ufffd\\u009b2J"
NAMED = b"n\x1b[2J\xff"  # a name of its own bytes: the kernel refuses only blanks and '/'
NAMED_SHOWN = "n\\x1b[2J\ufffd"
SPARE = b"u\xfe"  # a name that is not UTF-8, with an alias: only its name can match its bytes
# What no text output may hold: C0 controls but the line feed, DEL, and C1 controls as UTF-8.
CONTROLS = [bytes([c]) for c in range(0x20) if c != 0x0a] + [b"\x7f"] + [
    bytes([0xc2, c]) for c in range(0x80, 0xa0)]


def run(cli, *args):
    return subprocess.run([cli.encode(), *[a if isinstance(a, bytes) else a.encode()
                                           for a in args]], capture_output=True, timeout=30)


def ip(*args):
    result = subprocess.run([b"ip", *[a if isinstance(a, bytes) else a.encode() for a in args]],
                            capture_output=True)
    if result.returncode != 0:
        fail("ip %s: %s" % (args, result.stderr))


def set_up_links():
    silence_ipv6()
    ip("link", "set", "lo", "up")
    ip("link", "add", ALIASED, "type", "veth", "peer", "name", "hostile1")
    ip("link", "set", ALIASED, "alias", ALIAS)
    ip("link", "add", NAMED, "type", "veth", "peer", "name", "named1")
    ip("link", "add", SPARE, "type", "veth", "peer", "name", "spare1")
    ip("link", "set", SPARE, "alias", "spare")


def terminal_text(what, output):
    """The output as the terminal would get it: no control, valid UTF-8."""
    for control in CONTROLS:
        if control in output:
            fail("%s: the output holds %r: %r" % (what, control, output))
    try:
        return output.decode("utf-8")
    except UnicodeDecodeError as error:
        fail("%s: the output is not UTF-8 (%s): %r" % (what, error, output))


def check_interfaces(cli):
    table = run(cli, "interfaces")
    text = terminal_text("interfaces", table.stdout)
    rows = text.splitlines()
    if table.returncode != 0 or len(rows) != 8:  # the heading, lo and the three pairs
        fail("interfaces: status %d, %d lines: %r" % (table.returncode, len(rows), text))
    if not any(ALIAS_SHOWN + "  " in row for row in rows) or not any(
            NAMED_SHOWN + "  " in row for row in rows):
        fail("interfaces: the texts are not shown escaped: %r" % text)

    # JSON escapes what it must itself: the texts come back as the kernel holds them, each
    # byte that is not UTF-8 replaced.
    records = {r["InterfaceName"]: r for r in json.loads(run(cli, "interfaces", "--json").stdout)}
    named = NAMED.decode("utf-8", "replace")
    if records[ALIASED.decode()]["InterfaceDescription"] != ALIAS.decode("utf-8", "replace") or \
            records[named]["InterfaceDescription"] != named:
        fail("interfaces --json: %s" % records)


def check_info(cli):
    for entry, description in ((ALIASED, ALIAS_SHOWN), (NAMED, NAMED_SHOWN),
                               (NAMED_SHOWN.replace("\\x1b", "\x1b"), NAMED_SHOWN),
                               (SPARE, "spare"), ("u\ufffd", "spare")):
        result = run(cli, "info", "--interface", entry)
        lines = terminal_text("info %r" % entry, result.stdout).splitlines()
        if result.returncode != 0 or len(lines) != 13 or lines[0] != "Description: " + description:
            fail("info --interface %r: status %d, %r, %r" % (entry, result.returncode, lines,
                                                             result.stderr))
        listing = run(cli, "info", "--interface", entry, "--json")
        if listing.returncode != 0 or len(json.loads(listing.stdout)) != 13:
            fail("info --interface %r --json: %r" % (entry, listing.stdout))
    # The usage error that echoes the text given.
    result = run(cli, "info", "--interface", b"\x1b[2Jnone\xff")
    said = terminal_text("a usage error", result.stderr)
    if result.returncode != 2 or "--interface \\x1b[2Jnone\ufffd: no interface" not in said:
        fail("info --interface of no link: status %d, %r" % (result.returncode, said))


def check_watch(cli):
    result = run(cli, "watch", "--interface", NAMED, "--count", "1")
    lines = terminal_text("watch", result.stdout).split("\n")
    if result.returncode != 0 or len(lines) != 10:
        fail("watch --interface %r: status %d, %r" % (NAMED, result.returncode, lines))

    watch = subprocess.Popen([cli.encode(), b"watch", b"--interface", NAMED],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not select.select([watch.stdout], [], [], 0.5)[0]:
            pass
        ip("link", "delete", NAMED)
        status = watch.wait(timeout=10)
    finally:
        watch.kill()
        watch.wait()
    said = terminal_text("watch's message", watch.stderr.read())
    if status != 1 or not said.startswith("lintrel-cli watch: interface %s (index " % NAMED_SHOWN):
        fail("watch as its link went: status %s, %r" % (status, said))


def main():
    cli = cli_in_own_namespace(__file__)
    os.environ["LC_ALL"] = "C"
    set_up_links()
    check_interfaces(cli)
    check_info(cli)
    check_watch(cli)
    print("PASS: names and aliases reach the terminal escaped; JSON keeps them")


if __name__ == "__main__":
    main()
