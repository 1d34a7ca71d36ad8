#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints what a screen reader sees of one program's windows, one accessible a line:
depth, role, name, states and place in its window, separated by tabs; a line break in a name
(a tip of several lines) as the two characters \\n. Usage: read_window.py PID

The windows are read over AT-SPI, the desktop's accessibility bus, as the user's assistive
tools read them; the program must run with accessibility on."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def states(node):
    state_set = node.get_state_set()
    return ",".join(
        Atspi.StateType(value).value_nick
        for value in range(Atspi.StateType.LAST_DEFINED)
        if state_set.contains(Atspi.StateType(value))
    )


def extents(node):
    """Left, top, width and height in pixels of the window the accessible stands in."""
    try:
        box = node.get_extents(Atspi.CoordType.WINDOW)
    except GLib.Error:
        return ""
    return f"{box.x},{box.y},{box.width},{box.height}"


def walk(node, depth):
    name = str(node.get_name()).replace("\n", "\\n")
    print(f"{depth}\t{node.get_role_name()}\t{name}\t{states(node)}\t{extents(node)}")
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            walk(application, 0)
            return 0
    return 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except GLib.Error as error:
        print(error, file=sys.stderr)
        sys.exit(2)
