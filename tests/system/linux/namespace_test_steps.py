# SPDX-License-Identifier: MIT
"""What the script tests that run lintrel-cli in a network namespace of their own share."""
import os
import subprocess
import sys

SKIP = 77  # CTest's SKIP_RETURN_CODE of these tests


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def enter_namespace(script):
    """Runs the script anew in a network namespace of its own; returns its exit status."""
    environment = dict(os.environ, LINTREL_IN_NAMESPACE="1")
    for unshare in (["unshare", "--net"], ["unshare", "--net", "--map-root-user"]):
        if subprocess.run(unshare + ["true"], capture_output=True).returncode == 0:
            return subprocess.run(unshare + [sys.executable, script], env=environment).returncode
    print("SKIP: no permission to make a network namespace")
    return SKIP


def inside_own_namespace():
    return os.environ.get("LINTREL_IN_NAMESPACE") == "1"


def cli_in_own_namespace(script):
    """The build's lintrel-cli, once the script runs in a network namespace of its own: outside
    one, the script runs anew inside and this process ends with that run's status."""
    cli = os.path.join(os.environ["LINTREL_BUILD"], "src", "cli", "lintrel-cli")
    if not os.access(cli, os.X_OK):
        fail("no program at " + cli)
    if not inside_own_namespace():
        sys.exit(enter_namespace(script))
    return cli


def proc_net_dev():
    """Received and sent bytes of every link, by name."""
    links = {}
    with open("/proc/net/dev") as table:
        for line in table.readlines()[2:]:
            name, fields = line.split(":", 1)
            numbers = [int(field) for field in fields.split()]
            links[name.strip()] = (numbers[0], numbers[8])
    return links


def silence_ipv6():
    """No IPv6 in the namespace: its router solicitations would move the counters."""
    for conf in ("all", "default"):
        try:
            with open("/proc/sys/net/ipv6/conf/%s/disable_ipv6" % conf, "w") as switch:
                switch.write("1")
        except OSError:
            pass  # a kernel without IPv6 sends none either
