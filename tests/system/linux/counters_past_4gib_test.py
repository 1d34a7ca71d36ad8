#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli's totals past 4 GiB, against the kernel's own /proc/net/dev.

In a network namespace of its own, more than 4 GiB go through the loopback (UDP datagrams that
nobody reads) and through a veth pair (raw frames sent on one end, which the other receives and
drops). The namespace is otherwise silent (no IPv6, no addresses on the pair), so /proc/net/dev
reads the same before and after each command, and every total must equal it exactly:
`interfaces --json` per interface, `watch --json` for "All Interfaces" (the pair, without the
loopback) and for the loopback chosen by its position in the list.
"""
import json
import socket
import subprocess

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev, silence_ipv6

FOUR_GIB = 1 << 32
PUSHED = 9 << 29  # 4.5 GiB
PAYLOAD = 65000
PAIR = ("lintrel0", "lintrel1")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def quiet_reading(*command):
    """The command's output, with /proc/net/dev as it stood all the while."""
    before = proc_net_dev()
    output = run(*command)
    after = proc_net_dev()
    if before != after:
        fail("traffic in the namespace while '%s' ran: %s, then %s" % (" ".join(command), before,
                                                                     after))
    return output, before


def set_up_links():
    silence_ipv6()
    run("ip", "link", "set", "lo", "up")
    run("ip", "link", "add", PAIR[0], "type", "veth", "peer", "name", PAIR[1])
    for end in PAIR:
        run("ip", "link", "set", end, "mtu", str(PAYLOAD), "up")


def push_through_loopback():
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    payload = b"x" * PAYLOAD
    for _ in range(PUSHED // PAYLOAD + 1):
        try:
            sender.sendto(payload, ("127.0.0.1", 9))
        except ConnectionRefusedError:
            pass  # the answer to an earlier datagram; this one went out all the same
    sender.close()


def push_through_pair():
    sender = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
    sender.bind((PAIR[0], 0))
    # To everyone, of an experimental type that nothing on the other end takes.
    frame = b"\xff" * 6 + b"\x02\x00\x00\x00\x00\x01" + b"\x88\xb5" + b"x" * (PAYLOAD - 14)
    for _ in range(PUSHED // len(frame) + 1):
        sender.send(frame)
    sender.close()


def in_namespace(cli):
    set_up_links()
    push_through_loopback()
    push_through_pair()

    output, kernel = quiet_reading(cli, "interfaces", "--json")
    for name in ("lo", PAIR[0], PAIR[1]):
        if max(kernel[name]) <= FOUR_GIB:
            fail("%s carried only %s bytes" % (name, kernel[name]))
    records = json.loads(output)
    if sorted(r["InterfaceName"] for r in records) != sorted(kernel):
        fail("interfaces lists %s, /proc/net/dev %s" % ([r["InterfaceName"] for r in records],
                                                         sorted(kernel)))
    for record in records:
        name = record["InterfaceName"]
        received, sent = kernel[name]
        if (record["BytesReceived"], record["BytesSent"]) != (received, sent):
            fail("%s: BytesReceived %s, BytesSent %s; /proc/net/dev %s, %s" % (
                name, record["BytesReceived"], record["BytesSent"], received, sent))
        if (record["OctetsReceived"], record["OctetsSent"]) != (received % FOUR_GIB,
                                                                 sent % FOUR_GIB):
            fail("%s: the 32-bit counters are not the low bits of the 64-bit ones" % name)

    output, kernel = quiet_reading(cli, "watch", "--json", "--count", "1")
    tick = json.loads(output)
    network = [kernel[name] for name in kernel if name != "lo"]
    wanted = (sum(r for r, _ in network), sum(s for _, s in network))
    if (tick["receivedBytes"], tick["sentBytes"]) != wanted:
        fail("watch, all interfaces: received %s, sent %s; the pair carried %s, %s" % (
            tick["receivedBytes"], tick["sentBytes"], *wanted))

    position = [r["InterfaceName"] for r in records].index("lo") + 1
    output, kernel = quiet_reading(cli, "watch", "--json", "--count", "1", "--interface",
                                   str(position))
    tick = json.loads(output)
    if (tick["receivedBytes"], tick["sentBytes"]) != kernel["lo"]:
        fail("watch --interface %d (lo): received %s, sent %s; /proc/net/dev %s, %s" % (
            position, tick["receivedBytes"], tick["sentBytes"], *kernel["lo"]))
    print("PASS: totals past 4 GiB equal /proc/net/dev")


def main():
    cli = cli_in_own_namespace(__file__)
    in_namespace(cli)


if __name__ == "__main__":
    main()
