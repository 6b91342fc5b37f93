#!/usr/bin/python3
"""Waits until a field of a program has the focus, as a screen reader sees it.

    wait-for-focus.py PID NAME

PID is the program's process, NAME the field's accessible name (the label beside it).
Run on the session bus the program's accessibility bridge uses. Exit status 0 once the
field is focused, 1 if it was not within a minute (the program did not show it, or the
focus went elsewhere and stayed there).
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_tree import descendants  # noqa: E402

PID, NAME = int(sys.argv[1]), sys.argv[2]


def field_focused():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != PID:
            continue
        for node in descendants(app):
            if node.get_role() == Atspi.Role.TEXT and node.get_name() == NAME:
                return node.get_state_set().contains(Atspi.StateType.FOCUSED)
    return False


def main():
    end = time.monotonic() + 60
    while time.monotonic() < end:
        try:
            if field_focused():
                return 0
        except GLib.Error:
            pass  # the program's parts come and go while its window is built
        time.sleep(0.05)
    print(f"wait-for-focus: {NAME!r} of process {PID} was not focused", file=sys.stderr)
    return 1


sys.exit(main())
