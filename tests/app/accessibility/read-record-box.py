#!/usr/bin/python3
"""The record box and the form's fields as a screen reader finds them, through AT-SPI.

    read-record-box.py KELVANE

Run on a display and a session bus of its own (on-own-session-bus). Puts a record on
the clipboard (xclip), starts KELVANE in a scratch folder, then reads and drives the box
through AT-SPI alone, as a screen reader does: its role, states and interfaces, the
whole text (Japanese UTF-8 and bytes that are no text), lines, the caret and the
selection, edits through EditableText and the events they send. What the box then holds
is checked byte for byte where it leaves the program: the clipboard (Ctrl+C) and the
record file that Make Files writes. Exit status 0 when everything held.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_tree import find, pump_until, started_program  # noqa: E402

KELVANE = sys.argv[1]

# Japanese UTF-8, a Shift-JIS name (no UTF-8), an ESC, a sequence cut short, and the
# three kinds of line end.
RECORD = ("(;GM[1]FF[4]CA[UTF-8]\r\nPB[本因坊秀策]PW[井上幻庵因碩]\r\nC[耳赤の一局]\n;B[qd]\r;W[dc]".encode()
          + b"C[\x96\x7b\x88\xf6 \x1b \xe6\x9c]\r\n;B[pq])")

failures = []


def expect(actual, expected, what):
    if actual != expected:
        failures.append(f"{what}: got {actual!r}, expected {expected!r}")
        print(f"FAIL {what}: got {actual!r}, expected {expected!r}", file=sys.stderr)


def characters(data):
    """The record's characters as the box counts them: each valid UTF-8 sequence, and
    each other byte alone. A list of (first byte, bytes)."""
    out, i = [], 0
    while i < len(data):
        length = 1
        if data[i] >= 0x80:
            for n in (2, 3, 4):
                try:
                    data[i:i + n].decode("utf-8")
                    if len(data[i:i + n]) == n:
                        length = n
                        break
                except UnicodeDecodeError:
                    pass
        out.append((i, data[i:i + length]))
        i += length
    return out


def shown(data):
    """What a screen reader reads of `data`: valid UTF-8 as it is, a tab and line breaks
    as they are, other controls as their pictures, any other byte as U+FFFD."""
    text = ""
    for _, piece in characters(data):
        if len(piece) > 1:
            text += piece.decode("utf-8")
        elif piece[0] in b"\t\r\n":
            text += chr(piece[0])
        elif piece[0] < 0x20 or piece[0] == 0x7F:
            text += chr(0x2421 if piece[0] == 0x7F else 0x2400 + piece[0])
        elif piece[0] >= 0x80:
            text += "\ufffd"
        else:
            text += chr(piece[0])
    return text


def byte_of(data, character):
    starts = characters(data)
    return starts[character][0] if character < len(starts) else len(data)


def has_state(node, state):
    return node.get_state_set().contains(state)


def run(*command, data=None):
    return subprocess.run(command, input=data, capture_output=True, timeout=20).stdout


def clipboard_bytes():
    return run("xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING")


def main():
    folder = tempfile.mkdtemp(prefix="kelvane-a11y-")
    for page_folder in ("HTML/TavlioEng", "HTML/TavlioJpn"):
        os.makedirs(os.path.join(folder, page_folder))
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"], stdin=subprocess.PIPE)
    owner.communicate(RECORD)
    kelvane = subprocess.Popen([KELVANE], cwd=folder)
    events = []
    try:
        app = started_program(30)
        if app is None:
            failures.append("Kelvane's record box did not appear on the accessibility bus")
            return
        box = find(app, Atspi.Role.TEXT, "Record")

        # What the box is.
        expect(box.get_parent().get_role(), Atspi.Role.SCROLL_PANE, "the box's parent")
        for state in (Atspi.StateType.EDITABLE, Atspi.StateType.MULTI_LINE, Atspi.StateType.FOCUSABLE):
            expect(has_state(box, state), True, f"state {state.value_nick}")
        interfaces = box.get_interfaces()
        expect("Text" in interfaces and "EditableText" in interfaces, True, f"interfaces {interfaces}")

        # The fields are named by their labels, and linked to them.
        for name in ("File Name", "html bgcolor"):
            field = find(app, Atspi.Role.TEXT, name)
            expect(field is not None and "EditableText" in field.get_interfaces(), True, f"field {name!r}")
            if field is not None:
                labels = [r.get_target(0).get_name() for r in field.get_relation_set()
                          if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
                expect(labels, [name], f"labels of field {name!r}")

        # The whole text, and pieces of it, in characters.
        record = RECORD
        text = shown(record)
        expect(box.get_character_count(), len(text), "character count")
        expect(box.get_text(0, -1), text, "whole text")
        name_start = text.index("本因坊")
        expect(box.get_text(name_start, name_start + 4), "本因坊秀", "a Japanese piece")
        sjis = text.index("\ufffd")
        expect(box.get_text(sjis - 1, sjis + 6), "[\ufffd{\ufffd\ufffd \u241b", "bytes that are no text")
        line = box.get_string_at_offset(name_start + 1, Atspi.TextGranularity.LINE)
        expect((line.start_offset, line.end_offset, line.content),
               (text.index("PB["), text.index("C[耳"), "PB[本因坊秀策]PW[井上幻庵因碩]\r\n"), "the line at an offset")
        expect(box.get_caret_offset(), 0, "caret at start")

        listener = Atspi.EventListener.new(
            lambda event: events.append((event.type, event.detail1, event.detail2, event.any_data))
            if event.source == box else None)
        for kind in ("object:text-changed:insert", "object:text-changed:delete", "object:text-caret-moved",
                     "object:text-selection-changed"):
            listener.register(kind)
        # The program hears of new listeners through the registry, a moment later, and
        # sends no event before: the caret is moved back and forth until one comes.
        for _ in range(50):
            box.set_caret_offset(1)
            box.set_caret_offset(0)
            if pump_until(lambda: any(e[0] == "object:text-caret-moved" for e in events), 0.2):
                break
        events.clear()

        # The caret set through AT-SPI: the box follows it, and a key typed lands there.
        caret = text.index("秀策")
        expect(box.set_caret_offset(caret), True, "set caret")
        expect(box.get_caret_offset(), caret, "caret after setting it")
        moved = lambda: any(e[0] == "object:text-caret-moved" and e[1] == caret for e in events)  # noqa: E731
        pump_until(moved, 5)
        expect(moved(), True, "caret-moved event")
        # The focus timer moves the focus into the file name field once, a second after
        # the start; the box takes it afterwards.
        file_name = find(app, Atspi.Role.TEXT, "File Name")
        pump_until(lambda: file_name is not None and has_state(file_name, Atspi.StateType.FOCUSED), 10)
        Atspi.Component.grab_focus(box)
        window = run("xdotool", "search", "--onlyvisible", "--name", "^ Kelvane$").split()[0].decode()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=20)
        pump_until(lambda: has_state(box, Atspi.StateType.FOCUSED), 5)
        expect(has_state(box, Atspi.StateType.FOCUSED), True, "box focused")
        subprocess.run(["xdotool", "type", "--delay", "30", "x"], timeout=20)
        at = byte_of(record, caret)
        record = record[:at] + b"x" + record[at:]
        text = shown(record)
        pump_until(lambda: box.get_character_count() == len(text), 5)
        expect(box.get_text(0, -1), text, "text after typing at the caret")

        # A selection set through AT-SPI is the box's: Ctrl+C copies its bytes.
        start, end = text.index("井上"), text.index("\u241b")
        expect(box.set_selection(0, start, end), True, "set selection")
        selection = box.get_selection(0)
        expect((selection.start_offset, selection.end_offset), (start, end), "selection read back")
        selected = lambda: any(e[0] == "object:text-selection-changed" for e in events)  # noqa: E731
        pump_until(selected, 5)
        expect(selected(), True, "selection-changed event")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+c"], timeout=20)
        pump_until(lambda: clipboard_bytes() == record[byte_of(record, start):byte_of(record, end)], 5)
        expect(clipboard_bytes(), record[byte_of(record, start):byte_of(record, end)], "copied bytes")

        # Edits through EditableText go in as UTF-8, each one undo step, and are told.
        before_edits = record
        events.clear()
        where = text.index(";B[qd]")
        expect(box.insert_text(where, "碁盤", len("碁盤".encode())), True, "insert text")
        at = byte_of(record, where)
        record = record[:at] + "碁盤".encode() + record[at:]
        text = shown(record)
        expect(box.get_text(0, -1), text, "text after insert")
        pump_until(lambda: any(e[0] == "object:text-changed:insert" for e in events), 5)
        expect([e[1:] for e in events if e[0] == "object:text-changed:insert"], [(where, 2, "碁盤")], "insert event")

        gone_from, gone_to = text.index("\ufffd") - 1, text.index("\u241b")
        gone = text[gone_from:gone_to]
        events.clear()
        expect(box.delete_text(gone_from, gone_to), True, "delete text")
        record = record[:byte_of(record, gone_from)] + record[byte_of(record, gone_to):]
        text = shown(record)
        expect(box.get_text(0, -1), text, "text after delete")
        pump_until(lambda: any(e[0] == "object:text-changed:delete" for e in events), 5)
        expect([e[1:] for e in events if e[0] == "object:text-changed:delete"],
               [(gone_from, len(gone), gone)], "delete event, with the text removed")

        # Two undo steps take both edits back, and the record leaves as its bytes.
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+z", "ctrl+z"], timeout=20)
        pump_until(lambda: box.get_text(0, -1) == shown(before_edits), 5)
        expect(box.get_text(0, -1), shown(before_edits), "text after undoing both edits")
        make_files = find(app, Atspi.Role.PUSH_BUTTON, "Make Files")
        Atspi.Action.do_action(make_files, 0)
        saved = os.path.join(folder, "SGF", "NoTitle.sgf")
        pump_until(lambda: os.path.exists(saved) and open(saved, "rb").read() == before_edits, 10)
        expect(open(saved, "rb").read() if os.path.exists(saved) else None, before_edits, "the record file")

        # Copy, cut and paste through EditableText use the clipboard as the box does: bytes.
        record = before_edits
        text = shown(record)
        start, end = text.index("C[\ufffd"), text.index("\u241b")
        piece = record[byte_of(record, start):byte_of(record, end)]
        box.copy_text(start, end)
        pump_until(lambda: clipboard_bytes() == piece, 5)
        expect(clipboard_bytes(), piece, "bytes copied through EditableText")
        box.cut_text(start, end)
        record = record.replace(piece, b"", 1)
        expect(box.get_text(0, -1), shown(record), "text after cut")
        expect(clipboard_bytes(), piece, "bytes cut through EditableText")
        box.paste_text(0)
        record = piece + record
        pump_until(lambda: box.get_text(0, -1) == shown(record), 5)
        expect(box.get_text(0, -1), shown(record), "text after paste")

        # Set text contents replaces everything, as one step.
        expect(box.set_text_contents("(;C[新])"), True, "set text contents")
        expect(box.get_text(0, -1), "(;C[新])", "text after set text contents")
    finally:
        kelvane.kill()
        kelvane.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    if failures:
        print(f"{len(failures)} failed", file=sys.stderr)
        sys.exit(1)
    print("all held")
