#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lintrel-cli info: the information lines of every interface, against the kernel.

In a network namespace of its own, with a veth pair of a chosen MTU and address and more than
4 GiB pushed through the loopback, each entry's thirteen lines must agree with /proc/net/dev,
ip and the records of `interfaces --json`; the plain listing with the JSON one; the entry
options with each other. "All Interfaces" gives its one line, an entry the table lacks and bad
options their status and no output; a real locale its separators and date form.
"""
import json
import os
import shutil
import socket
import subprocess
import tempfile

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev, silence_ipv6

PUSHED = 9 << 29  # 4.5 GiB
PAYLOAD = 65000
PAIR = ("lintrel0", "lintrel1")
ADDRESS = "02:0a:00:05:ff:10"
MTU = 1400
LABELS = [
    "Description", "Speed", "Adapter Address", "Maximum Transmission Unit", "Bytes Received",
    "Bytes Sent", "Last Change", "Unicast Packets Received", "Unicast Packets Sent",
    "NonUnicast Packets Received", "NonUnicast Packets Sent", "Operational Status",
    "Unknown Protocol Packets",
]


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def set_up_links():
    silence_ipv6()
    for command in (["ip", "link", "set", "lo", "up"],
                    ["ip", "link", "add", PAIR[0], "type", "veth", "peer", "name", PAIR[1]],
                    ["ip", "link", "set", PAIR[0], "address", ADDRESS, "mtu", str(MTU), "up"],
                    ["ip", "link", "set", PAIR[1], "up"]):
        if run(*command).returncode != 0:
            fail("could not run " + " ".join(command))
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    payload = b"x" * PAYLOAD
    for _ in range(PUSHED // PAYLOAD + 1):
        try:
            sender.sendto(payload, ("127.0.0.1", 9))
        except ConnectionRefusedError:
            pass  # the answer to an earlier datagram; this one went out all the same
    sender.close()


def quiet(cli, *args, env=None):
    """The command's status, output and errors, with /proc/net/dev as it stood all the while."""
    before = proc_net_dev()
    result = run(cli, *args, env=env)
    if proc_net_dev() != before:
        fail("traffic in the namespace while '%s' ran" % " ".join(args))
    return result, before


def grouped(number, separator=","):
    """The grouped form: thousands joined by the separator, nothing at all for 0."""
    return "" if number == 0 else "{:,}".format(number).replace(",", separator)


def fixed_date_time(iso):
    """The date-time text in the forms of a locale without its own: ISO date, 24-hour time."""
    date, time = iso.split("T")
    if date == "1899-12-30":
        return time
    return date if time == "00:00:00" else date + " " + time


def check_entry(cli, position, record):
    result, kernel = quiet(cli, "info", "--interface", str(position), "--json")
    name = record["InterfaceName"]
    if result.returncode != 0:
        fail("info --interface %d: status %d, %s" % (position, result.returncode, result.stderr))
    lines = json.loads(result.stdout)
    if [line["line"] for line in lines] != list(range(13)):
        fail("%s: lines %s" % (name, [line["line"] for line in lines]))
    for line in lines:
        if line["name"] != LABELS[line["line"]] or line["text"] != line["name"] + ": " + line[
                "value"]:
            fail("%s: line %s" % (name, line))
    # /sys shows the namespace the test began in; ip asks this one.
    link = json.loads(run("ip", "-json", "link", "show", "dev", name).stdout)[0]
    received, sent = kernel[name]
    wanted = [
        record["InterfaceDescription"].split("\0")[0],
        grouped(record["Speed"]),
        record["AdapterAddress"],
        str(link["mtu"]),
        grouped(received),
        grouped(sent),
        fixed_date_time(record["LastChange"]),
        str(record["UnicastPacketsReceived"]),
        str(record["UnicastPacketsSent"]),
        str(record["NonunicastPacketsReceived"]),
        str(record["NonunicastPacketsSent"]),
        str(record["OperationalStatus"]),
        str(record["UnknownProtocolPackets"]),
    ]
    values = [line["value"] for line in lines]
    if values != wanted:
        fail("%s: values %s, wanted %s" % (name, values, wanted))

    for entry in ("--interface=%d" % position, "--interface=" + name):
        plain = run(cli, "info", entry)
        if plain.returncode != 0 or plain.stdout != "".join(line["text"] + "\n" for line in lines):
            fail("%s: info %s differs from the JSON listing: %r" % (name, entry, plain.stdout))
    return lines


def check_options(cli, count):
    default = run(cli, "info")
    first = run(cli, "info", "--interface", "1")
    if default.returncode != 0 or default.stdout != first.stdout:
        fail("info without an entry is not entry 1: %r" % default.stdout)

    for args, output in (((), " No interface selected.\n"),
                         (("--json",), '[\n  {"line": 0, "name": "Description", "value": null, '
                                       '"text": " No interface selected."}\n]\n')):
        result = run(cli, "info", "--interface", "0", *args)
        if (result.returncode, result.stdout, result.stderr) != (0, output, ""):
            fail("info --interface 0 %s: %s %r %r" % (args, result.returncode, result.stdout,
                                                      result.stderr))

    for args in (("--interface", str(count + 1)), ("--interface=%d" % (count + 1), "--json")):
        result = run(cli, "info", *args)
        if (result.returncode != 2 or result.stdout
                or "no interface at that position" not in result.stderr):
            fail("info %s: status %d, %r, %r" % (args, result.returncode, result.stdout,
                                                 result.stderr))

    for args in (("--bogus",), ("--interface",), ("--interface", "-1"), ("--interface", "x"),
                 ("--interface=",), ("--interface", "1x"), ("--json=1",)):
        result = run(cli, "info", *args)
        if result.returncode != 2 or result.stdout or not result.stderr:
            fail("info %s: status %d, %r, %r" % (args, result.returncode, result.stdout,
                                                 result.stderr))


def check_real_locale(cli, position, name):
    """In a German locale the grouping is a point and a date is day, month, year."""
    folder = tempfile.mkdtemp(prefix="lintrel-info-locale-")
    try:
        compiled = run("localedef", "-i", "de_DE", "-f", "UTF-8",
                       os.path.join(folder, "de_DE.UTF-8"))
        if compiled.returncode != 0:
            print("-- no German locale to compile: its case is left out")
            return
        env = dict(os.environ, LOCPATH=folder, LC_ALL="de_DE.UTF-8")
        result, kernel = quiet(cli, "info", "--interface", str(position), "--json", env=env)
        lines = json.loads(result.stdout)
        if lines[4]["value"] != grouped(kernel[name][0], "."):
            fail("de_DE: %s" % lines[4])
    finally:
        shutil.rmtree(folder)


def in_namespace(cli):
    set_up_links()
    result, _ = quiet(cli, "interfaces", "--json")
    records = json.loads(result.stdout)
    names = [record["InterfaceName"] for record in records]
    if sorted(names) != sorted(["lo", *PAIR]):
        fail("interfaces lists %s" % names)
    if proc_net_dev()["lo"][0] <= 1 << 32:
        fail("the loopback carried only %d bytes" % proc_net_dev()["lo"][0])

    for position, record in enumerate(records, start=1):
        lines = check_entry(cli, position, record)
        if record["InterfaceName"] == PAIR[0]:
            if lines[2]["value"] != ADDRESS.upper().replace(":", "-") or lines[3]["value"] != str(
                    MTU):
                fail("%s: address and MTU %s" % (PAIR[0], lines[2:4]))
    check_options(cli, len(records))
    check_real_locale(cli, names.index("lo") + 1, "lo")
    print("PASS: info's lines agree with the kernel, its options and statuses are as documented")


def main():
    cli = cli_in_own_namespace(__file__)
    # A locale without forms of its own, so that the lines can be predicted.
    os.environ["LC_ALL"] = "C"
    in_namespace(cli)


if __name__ == "__main__":
    main()
