#!/usr/bin/python3
"""A screen reader that asks anything at all: a bounded random run against the box.

    hostile-screen-reader.py KELVANE X11_HELPER [SEED] [STEPS]

Run on a display and a session bus of its own (on-own-session-bus). Starts KELVANE with
a record on the clipboard, then, step by step, calls every method of the box's Text and
EditableText interfaces through AT-SPI with offsets, lengths and points anywhere (past
either end, below zero, at the ends of an int), between keys typed, Undo, Redo, Reset
and a record put on the clipboard by another program and taken by Reset. Every edit is
made in a model of the box too (bytes, caret, selection, undo steps, clipboard), and
after each one the box must show the model's text; now and then, and at the end, the
box's bytes are copied out and must be the model's, byte for byte. The program must
answer every call, and end cleanly when its window is closed (a sanitizer's report
ends it otherwise). The seed is printed: the same seed makes the same run. Exit status
0 when everything held.
"""
import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

from atspi_tree import find, pump_until, started_program  # noqa: E402

KELVANE, X11_HELPER = sys.argv[1], sys.argv[2]
SEED = int(sys.argv[3]) if len(sys.argv) > 3 else 2028
STEPS = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
INT_MIN, INT_MAX = -2**31, 2**31 - 1
# The last edits made, with what the model's clipboard held after each: said with a
# failure, beside the program's own lines on each clipboard read (G_MESSAGES_DEBUG).
HISTORY = collections.deque(maxlen=8)

# Japanese, a Shift-JIS name (no UTF-8), an ESC, a sequence cut short, tabs and the three
# kinds of line end; long enough for the box to keep marks in its character index.
RECORD = ((";B[pd]\t;W[dp]C[耳赤の一局]\r\n".encode() + b"PB[\x96\x7b\x88\xf6]\x1b\xe6\x9c\r;W[qq]\n") * 150)
OTHER_RECORD = "(;GM[1]C[本因坊]\n;B[aa])".encode() + b"\xff\xfe"
# What is inserted: no combining marks, so that a character the caret steps over is one
# code point (or CR LF) and the model's Backspace needs no grapheme clusters.
PIECES = ["a", "本", "é", "👍", ";B[pd]", "\r\n", "\n", "\r", "\t", "\x1b", "C[碁]", ""]


class Failed(Exception):
    pass


def characters(data):
    """Where each character starts: a valid UTF-8 sequence, or any other byte alone."""
    starts, i, size = [], 0, len(data)
    while i < size:
        starts.append(i)
        b = data[i]
        length = 1
        if b >= 0xC2:
            n = 2 if b < 0xE0 else 3 if b < 0xF0 else 4 if b <= 0xF4 else 1
            if n > 1 and i + n <= size:
                try:
                    data[i:i + n].decode("utf-8")
                    length = n
                except UnicodeDecodeError:
                    pass
        i += length
    return starts


def shown(data):
    """What a screen reader reads of `data` (see AccessibleText)."""
    out = []
    starts = characters(data) + [len(data)]
    for a, b in zip(starts, starts[1:]):
        piece = data[a:b]
        if len(piece) > 1:
            out.append(piece.decode("utf-8"))
        elif piece[0] in b"\t\r\n":
            out.append(chr(piece[0]))
        elif piece[0] < 0x20 or piece[0] == 0x7F:
            out.append(chr(0x2421 if piece[0] == 0x7F else 0x2400 + piece[0]))
        elif piece[0] >= 0x80:
            out.append("\ufffd")
        else:
            out.append(chr(piece[0]))
    return "".join(out)


class Model:
    """The box's bytes, caret, selection, undo steps and the clipboard, as the box keeps them."""

    def __init__(self, data, clipboard):
        self.data, self.clipboard = bytearray(data), clipboard
        self.caret = self.anchor = 0
        self.undo, self.redo = [], []

    def byte_of(self, character):
        starts = characters(bytes(self.data))
        character = max(0, character)
        return starts[character] if character < len(starts) else len(self.data)

    def character_of(self, byte):
        return sum(1 for s in characters(bytes(self.data)) if s < byte)

    def range(self, start, end):
        a = self.byte_of(start)
        b = len(self.data) if end < 0 else self.byte_of(end)
        return a, max(a, b)

    def boundary(self, p):
        """Where the box puts a caret asked for at `p`: never between CR and LF."""
        return p - 1 if 0 < p < len(self.data) and self.data[p - 1:p + 1] == b"\r\n" else p

    def select(self, anchor, caret):
        self.anchor, self.caret = self.boundary(anchor), self.boundary(caret)

    def selection(self):
        return min(self.anchor, self.caret), max(self.anchor, self.caret)

    def replace(self, a, b, new, edit="other"):
        b = min(b, len(self.data))
        a = min(a, b)
        if a < b or new:
            last = self.undo[-1] if self.undo and self.undo[-1][3] == edit else None
            removed = bytes(self.data[a:b])
            if last and edit == "typing" and a == b and last[0] + len(last[2]) == a:
                last[2] += new
            elif last and edit == "backspace" and not new and a < b and not last[2] and b == last[0]:
                last[1] = removed + last[1]
                last[0] = a
            else:
                self.undo.append([a, removed, bytes(new), edit])
            self.redo.clear()
            self.data[a:b] = new
        self.caret = self.anchor = a + len(new)

    def undo_step(self):
        if self.undo:
            at, removed, inserted, edit = step = self.undo.pop()
            self.data[at:at + len(inserted)] = removed
            self.redo.append(step)
            self.caret = self.anchor = at + len(removed)

    def redo_step(self):
        if self.redo:
            at, removed, inserted, edit = step = self.redo.pop()
            self.data[at:at + len(removed)] = inserted
            self.undo.append(step)
            self.caret = self.anchor = at + len(inserted)

    def previous_code_point(self, p):
        if p >= 2 and self.data[p - 2:p] == b"\r\n":
            return p - 2
        return max([s for s in characters(bytes(self.data)) if s < p], default=0)

    def assign(self, data):
        self.data = bytearray(data)
        self.undo, self.redo = [], []
        self.caret = self.anchor = 0


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=30).stdout


def own_clipboard(data):
    """Puts `data` on the clipboard, owned by xclip as another program would own it."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"], stdin=subprocess.PIPE)
    owner.communicate(data)
    pump_until(lambda: run("xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING") == data, 5)


def main():
    print(f"seed {SEED}, {STEPS} steps", flush=True)
    rng = random.Random(SEED)
    folder = tempfile.mkdtemp(prefix="kelvane-hostile-")
    own_clipboard(RECORD)
    kelvane = subprocess.Popen([KELVANE], cwd=folder, env={**os.environ, "G_MESSAGES_DEBUG": "Kelvane"})
    model = Model(RECORD, RECORD)
    step = 0
    try:
        app = started_program(60)
        if app is None:
            raise Failed("the record box did not appear on the accessibility bus")
        box = find(app, Atspi.Role.TEXT, "Record")
        reset = find(app, Atspi.Role.PUSH_BUTTON, "Reset")
        window = run("xdotool", "search", "--onlyvisible", "--name", "^ Kelvane$").split()[0].decode()
        # The focus timer moves the focus into the file name field once, at the start.
        file_name = find(app, Atspi.Role.TEXT, "File Name")
        pump_until(lambda: file_name.get_state_set().contains(Atspi.StateType.FOCUSED), 10)

        def focus_box():
            for _ in range(20):
                box.clear_cache()  # the focus as it is now, not as an event told it
                if box.get_state_set().contains(Atspi.StateType.FOCUSED):
                    return
                Atspi.Component.grab_focus(box)
                subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=30)
                pump_until(lambda: box.get_state_set().contains(Atspi.StateType.FOCUSED), 1)
            raise Failed("the box does not take the focus")

        def check(what):
            text = shown(bytes(model.data))
            if not pump_until(lambda: box.get_text(0, -1) == text, 10):
                got = box.get_text(0, -1)
                at = next((i for i, (a, b) in enumerate(zip(got, text)) if a != b), min(len(got), len(text)))
                raise Failed(f"step {step} ({what}): the box shows {len(got)} characters, the model {len(text)}; from "
                             f"character {at} the box shows {got[at:at + 40]!r}, the model {text[at:at + 40]!r}")
            if box.get_character_count() != len(text):
                raise Failed(f"step {step} ({what}): {box.get_character_count()} characters, the model {len(text)}")
            caret = model.character_of(model.caret)
            if box.get_caret_offset() != caret:
                raise Failed(f"step {step} ({what}): caret at {box.get_caret_offset()}, the model at {caret}")

        def check_bytes(what):
            if not model.data:
                return  # nothing to copy: that the box shows nothing was checked
            box.copy_text(0, -1)
            model.clipboard = bytes(model.data)
            got = lambda: run("xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING")  # noqa: E731
            if not pump_until(lambda: got() == model.clipboard, 10):
                copied = got()
                at = next((i for i, (a, b) in enumerate(zip(copied, model.clipboard)) if a != b),
                          min(len(copied), len(model.clipboard)))
                raise Failed(f"step {step} ({what}): the box's {len(copied)} bytes differ from the model's "
                             f"{len(model.clipboard)} from byte {at}: {copied[at:at + 30]!r}, the model "
                             f"{model.clipboard[at:at + 30]!r}")

        def offset():
            count = len(characters(bytes(model.data)))
            return rng.choice([rng.randint(-3, count + 3)] * 6 + [INT_MIN, -1, INT_MAX, count, count // 2])

        def length(text):
            size = len(text.encode())
            return rng.choice([-1, -100, 0, 1, size, size + 5, 100000, INT_MAX])

        def coordinate():
            return rng.choice([rng.randint(-50, 900), rng.randint(-50, 900), INT_MIN, INT_MAX, -1, 0])

        def key(keys, then):
            focus_box()
            subprocess.run(["xdotool", "key", "--clearmodifiers"] + keys.split(), timeout=30)
            then()

        def typed(character):
            a, b = model.selection()
            model.replace(a, b, character.encode(), "typing")

        def backspace():
            a, b = model.selection()
            if a != b:
                model.replace(a, b, b"")
            else:
                model.replace(model.previous_code_point(model.caret), model.caret, b"", "backspace")

        def reset_box(data):
            if data is not None:
                own_clipboard(data)
                model.clipboard = data
            Atspi.Action.do_action(reset, 0)
            model.assign(model.clipboard)
            # Reset is clicked a moment later, and puts the focus into the file name field.
            text = shown(bytes(model.data))
            pump_until(lambda: box.get_text(0, -1) == text and (file_name.clear_cache() or True) and
                       file_name.get_state_set().contains(Atspi.StateType.FOCUSED), 10)

        # GetBoundedRanges straight on the bus: the Python binding of libatspi frees the
        # ranges it answers twice.
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)

        def bounded_ranges(x, y, width, height, coord, x_clip, y_clip):
            return bus.call_sync(box.app.bus_name, box.path, "org.a11y.atspi.Text", "GetBoundedRanges",
                                 GLib.Variant("(iiiiuuu)", (x, y, width, height, int(coord), int(x_clip), int(y_clip))),
                                 None, Gio.DBusCallFlags.NONE, 25000).unpack()

        coords = [Atspi.CoordType.SCREEN, Atspi.CoordType.WINDOW]
        if hasattr(Atspi.CoordType, "PARENT"):
            coords.append(Atspi.CoordType.PARENT)
        granularities = [Atspi.TextGranularity.CHAR, Atspi.TextGranularity.WORD, Atspi.TextGranularity.SENTENCE,
                         Atspi.TextGranularity.LINE, Atspi.TextGranularity.PARAGRAPH]
        boundaries = [Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END,
                      Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.SENTENCE_END,
                      Atspi.TextBoundaryType.LINE_START, Atspi.TextBoundaryType.LINE_END]
        clips = [Atspi.TextClipType.NONE, Atspi.TextClipType.MIN, Atspi.TextClipType.MAX, Atspi.TextClipType.BOTH]

        # Questions: they change nothing, and each must be answered.
        questions = [
            lambda: box.get_text(offset(), offset()),
            lambda: box.get_character_count(),
            lambda: box.get_character_at_offset(offset()),
            lambda: box.get_string_at_offset(offset(), rng.choice(granularities)),
            lambda: box.get_text_at_offset(offset(), rng.choice(boundaries)),
            lambda: box.get_text_before_offset(offset(), rng.choice(boundaries)),
            lambda: box.get_text_after_offset(offset(), rng.choice(boundaries)),
            lambda: box.get_caret_offset(),
            lambda: box.get_n_selections(),
            lambda: box.get_selection(rng.choice([0, 0, 1, -1, INT_MAX])),
            lambda: box.get_character_extents(offset(), rng.choice(coords)),
            lambda: box.get_range_extents(offset(), offset(), rng.choice(coords)),
            lambda: box.get_offset_at_point(coordinate(), coordinate(), rng.choice(coords)),
            lambda: bounded_ranges(coordinate(), coordinate(), coordinate(), coordinate(), rng.choice(coords),
                                   rng.choice(clips), rng.choice(clips)),
            lambda: box.get_attribute_run(offset(), rng.choice([True, False])),
            lambda: box.get_default_attributes(),
            lambda: box.get_text_attributes(offset()),
            lambda: box.scroll_substring_to(offset(), offset(), Atspi.ScrollType.ANYWHERE),
            lambda: box.scroll_substring_to_point(offset(), offset(), rng.choice(coords), coordinate(), coordinate()),
        ]

        # Moves of the caret and the selection, made in the model as the box makes them.
        def set_caret():
            o = offset()
            box.set_caret_offset(o)
            model.select(model.byte_of(o), model.byte_of(o))

        def set_selection():
            index, s, e = rng.choice([0, 0, 0, 1, -1]), offset(), offset()
            box.set_selection(index, s, e)
            if index == 0:
                model.select(*model.range(s, e))

        def add_selection():
            s, e = offset(), offset()
            box.add_selection(s, e)
            if model.anchor == model.caret:
                model.select(*model.range(s, e))

        def remove_selection():
            index = rng.choice([0, 0, 1, -1])
            box.remove_selection(index)
            if index == 0 and model.anchor != model.caret:
                model.anchor = model.caret

        moves = [set_caret, set_selection, add_selection, remove_selection]

        # Edits through EditableText.
        def piece():
            return "".join(rng.choice(PIECES) for _ in range(rng.randint(0, 4)))

        def set_contents():
            # Now and then a few characters, more often a record of kilobytes.
            text = piece() * rng.randint(0, 3) if rng.random() < 0.3 else ";B[pd]\t;W[dp]C[耳赤の一局]\r\n" * rng.randint(50, 400)
            box.set_text_contents(text)
            model.replace(0, len(model.data), text.encode())

        def insert():
            text, o = piece(), offset()
            n = length(text)
            box.insert_text(o, text, n)
            data = text.encode()
            data = data if n < 0 else data[:n]
            at = model.byte_of(o)
            model.replace(at, at, data)

        def copy():
            s, e = offset(), offset()
            box.copy_text(s, e)
            a, b = model.range(s, e)
            if b > a:
                model.clipboard = bytes(model.data[a:b])

        def delete():
            s, e = offset(), offset()
            box.delete_text(s, e)
            a, b = model.range(s, e)
            if b > a:
                model.replace(a, b, b"")

        def cut():
            s, e = offset(), offset()
            box.cut_text(s, e)
            a, b = model.range(s, e)
            if b > a:
                model.clipboard = bytes(model.data[a:b])
                model.replace(a, b, b"")

        def paste():
            o = offset()
            box.paste_text(o)
            at = min(model.byte_of(o), len(model.data))
            model.replace(at, at, model.clipboard)

        edits = [set_contents, insert, insert, insert, copy, delete, delete, cut, paste]

        # The keyboard and the form: typing, Backspace, Return, Undo, Redo, Reset.
        keyboard = [
            lambda: key("x", lambda: typed("x")),
            lambda: key("BackSpace", backspace),
            lambda: key("Return", lambda: typed("\r\n")),
            lambda: key("ctrl+z", model.undo_step),
            lambda: key("ctrl+shift+z", model.redo_step),
            lambda: reset_box(None),
            lambda: reset_box(OTHER_RECORD if rng.random() < 0.5 else RECORD),
        ]

        focus_box()
        for step in range(STEPS):
            roll = rng.random()
            try:
                if roll < 0.55:
                    rng.choice(questions)()
                    continue
                if roll < 0.70:
                    action = rng.choice(moves)
                elif roll < 0.94:
                    action = rng.choice(edits)
                else:
                    action = rng.choice(keyboard)
                action()
                name = getattr(action, "__name__", "key")
                held = bytes(model.clipboard or b"")
                HISTORY.append(f"step {step}: {name}; the model's clipboard {len(held)} bytes, ending {held[-12:]!r}")
            except GLib.Error as error:
                raise Failed(f"step {step}: the program did not answer: {error}")
            check(name)
            if step % 250 == 249:
                check_bytes("copied out")
        check_bytes("at the end")
        print(f"{STEPS} steps held; the record is {len(model.data)} bytes", flush=True)

        # Closed as a window manager closes it: the program ends, and cleanly.
        # A request that comes while the window is busy is dropped, as a user's click
        # would be; it is sent again.
        status = None
        for _ in range(10):
            subprocess.run([X11_HELPER, "close", window], timeout=30)
            try:
                status = kelvane.wait(3)
                break
            except subprocess.TimeoutExpired:
                pass
        if status is None:
            windows = run("xdotool", "search", "--onlyvisible", "--pid", str(kelvane.pid), "--name", ".*")
            names = [run("xdotool", "getwindowname", w).strip() for w in windows.split()]
            raise Failed(f"the program did not end when its window was closed; its windows: {names}")
        if status != 0:
            raise Failed(f"the program ended with status {status}")
    finally:
        if kelvane.poll() is None:
            kelvane.kill()
            kelvane.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Failed as failure:
        print(f"FAIL (seed {SEED}): {failure}", file=sys.stderr)
        print("the last edits:", *HISTORY, sep="\n  ", file=sys.stderr)
        sys.exit(1)
    print("all held")
