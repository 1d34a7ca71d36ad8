#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window program and lintrel-cli record at once on one usage file: each byte once.

In a network namespace of its own, with its own settings, data and runtime folders: the window
program under an X server of the test's own and `record` run together while known bytes go over
the loopback and a veth pair; recorders end and start again while the window runs, and the
window ends while traffic runs. Each ends at SIGTERM with its last write. `usage --json` then
equals /proc/net/dev's growth to the byte, per interface and for "All Interfaces": nothing
counted twice, nothing lost.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from namespace_test_steps import cli_in_own_namespace, fail, proc_net_dev
from usage_steps import (WAIT_SECONDS, Traffic, check_exact, end_recorder, set_up_links,
                         start_recorder)


def start_display(folder):
    """Xvfb on a free display; its process and the display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(folder, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        number = answer.readline().strip()
    if not number:
        fail("Xvfb did not start")
    return server, ":" + number


def start_window(window, environment):
    """The window program, once its window is on the screen (and it hears SIGTERM)."""
    process = subprocess.Popen([window], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quen Lintrel$"],
                               env=environment, capture_output=True, text=True)
        if shown.stdout.strip():
            return process
        if process.poll() is not None:
            fail("the window program ended at once: %s" % process.stderr.read())
        time.sleep(0.05)
    process.kill()
    fail("the window did not show within %d s" % WAIT_SECONDS)


def end_window(process):
    process.send_signal(signal.SIGTERM)
    try:
        _, errors = process.communicate(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the window program did not end within %d s of SIGTERM" % WAIT_SECONDS)
    if process.returncode != 0 or "usage is not recorded" in errors:
        fail("the window program ended with status %d: %s" % (process.returncode, errors))


def in_namespace(cli):
    window = os.path.join(os.environ["LINTREL_BUILD"], "src", "entry", "lintrel")
    set_up_links()
    folder = tempfile.mkdtemp(prefix="lintrel-window-usage-")
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    environment = dict(os.environ, HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
                       XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=runtime,
                       QT_QPA_PLATFORM="xcb",
                       # No session bus: the window neither finds one nor starts one.
                       DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(folder, "no-bus"))
    for name in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "SESSION_MANAGER"):
        environment.pop(name, None)
    server, environment["DISPLAY"] = start_display(folder)
    traffic = Traffic()
    try:
        # The database's start: what the first recorder saw, on a silent namespace.
        base = proc_net_dev()
        end_recorder(start_recorder(cli, environment))

        shown = start_window(window, environment)
        recorder = start_recorder(cli, environment)
        traffic.push(2000)
        end_recorder(recorder)
        traffic.push(1000)
        recorder = start_recorder(cli, environment)
        traffic.push(500)
        # The window's last write while bytes still move, then record's after it.
        traffic.start()
        time.sleep(1.5)
        end_window(shown)
        time.sleep(0.5)
        traffic.end()
        traffic.push(700)
        end_recorder(recorder)
        check_exact(cli, environment, base, "the window and record at once")

        # The other way round: record ends while the window goes on, and the window's last
        # write takes the rest.
        shown = start_window(window, environment)
        recorder = start_recorder(cli, environment)
        traffic.start()
        time.sleep(1.5)
        end_recorder(recorder)
        time.sleep(0.5)
        traffic.end()
        traffic.push(300)
        end_window(shown)
        check_exact(cli, environment, base, "record ended before the window")
        print("PASS: the window program and record at once count each byte once")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    cli = cli_in_own_namespace(__file__)
    in_namespace(cli)


if __name__ == "__main__":
    sys.exit(main())
