"""The accessible tree that AT-SPI shows, as the screen-reader scripts here read it: the
program's start on the bus, waiting while GLib's events are handled, and finding nodes."""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def descendants(node, depth=0):
    """The node and all below it, depth first, to twelve levels (a window's fields lie well
    inside that; the bound keeps a broken tree from walking forever)."""
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from descendants(node.get_child_at_index(i), depth + 1)


def pump_until(done, seconds=10.0):
    """Handles GLib's events until `done()` holds or `seconds` have passed; whether it held."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if done():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(0.02)


def find(root, role, name):
    for node in descendants(root):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def started_program(seconds, name="kelvane", field="Record"):
    """The program `name` on the accessibility bus once its text field `field` shows
    there, or None when it did not within `seconds`."""
    app = None

    def started():
        nonlocal app
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_name() == name:
                app = child
        return app is not None and find(app, Atspi.Role.TEXT, field) is not None

    return app if pump_until(started, seconds) else None
