#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
"""What a screen reader finds in the running program, over the real AT-SPI
bus: the windows' roles, every control's name, the grid's column names and
picture cells, and what is announced when the highlighted row changes.

    atspi-check.py DUMP-FILE

Run inside the session bus the program uses (scripts/xvfb-check-atspi), with
the program started and its main window on the display. Presses buttons
through their accessible actions, moves the grid's row with xdotool. Writes
the accessible tree of every window it visits to DUMP-FILE. Exit status 0
when every check passed."""
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = 0
dump = open(sys.argv[1], "w", encoding="utf-8")


def bad(message):
    global failures
    failures += 1
    print("atspi-check: FAIL: " + message, file=sys.stderr)


def note(message):
    print("atspi-check: " + message)


def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


# Roles of the parts Qt puts inside scroll areas: places, not controls.
CONTAINERS = {"filler", "panel"}


def walk(node, depth=0, out=None):
    """Every showing node under node, with its depth."""
    if out is None:
        out = []
    out.append((depth, node))
    try:
        count = node.get_child_count()
    except GLib.Error:
        count = 0
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None and showing(child):
            walk(child, depth + 1, out)
    return out


def write_tree(title, nodes):
    dump.write("== " + title + "\n")
    for depth, node in nodes:
        dump.write("  " * depth + role(node) + ' "' + name(node) + '"\n')


def application(tries=100):
    for _ in range(tries):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and name(app) == "kmfm":
                return app
        time.sleep(0.1)
    return None


def window(app, title, tries=50):
    for _ in range(tries):
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if w is not None and name(w) == title and showing(w):
                return w
        time.sleep(0.1)
    return None


def find(root, wanted_role, wanted_name=None):
    for _, node in walk(root):
        if role(node) == wanted_role and (wanted_name is None or name(node) == wanted_name):
            return node
    return None


def press(root, caption):
    button = find(root, "push button", caption)
    if button is None:
        bad('no button "%s"' % caption)
        return False
    if Atspi.Action.get_n_actions(button) < 1:
        bad('button "%s" has no action' % caption)
        return False
    Atspi.Action.do_action(button, 0)
    time.sleep(0.3)
    return True


def check_window(w, title, expected_role):
    nodes = walk(w)
    write_tree(title, nodes)
    if role(w) != expected_role:
        bad('"%s" has the role %s, not %s' % (title, role(w), expected_role))
    for _, node in nodes:
        if role(node) not in CONTAINERS and not name(node).strip():
            bad('"%s": a %s without a name' % (title, role(node)))
        if node is not w and role(node) in ("frame", "dialog"):
            bad('"%s": the %s "%s" inside it claims a window\'s role' % (title, role(node), name(node)))
    return nodes


app = application()
if app is None:
    print("atspi-check: FAIL: the program does not appear on the AT-SPI bus", file=sys.stderr)
    sys.exit(1)

main = window(app, "Korvane Mission File Manager")
if main is None:
    print("atspi-check: FAIL: no main window on the bus", file=sys.stderr)
    sys.exit(1)
check_window(main, "Korvane Mission File Manager", "frame")

# The grid: its name, its columns' names, its pictures' words.
grid = find(main, "table", "Mission list")
if grid is None:
    bad('no table named "Mission list"')
else:
    table = Atspi.Table
    columns = [table.get_column_description(grid, c) for c in range(table.get_n_columns(grid))]
    note("columns: " + ", ".join(columns))
    if columns != ["Time of Day", "Mission Title", "Wing Size", "Side", "Mission Type", "Flight Time", "Filename",
                   "Mission Class"]:
        bad("the columns are named " + repr(columns))
    rows = table.get_n_rows(grid)
    for r in range(rows):
        time_cell = name(table.get_accessible_at(grid, r, 0))
        side_cell = name(table.get_accessible_at(grid, r, 3))
        if not re.fullmatch(r"(Day|Night|Dawn|Dusk), (clear|cloudy)", time_cell):
            bad("row %d's time picture says %r" % (r, time_cell))
        if side_cell not in ("Unknown", "Russia", "Ukraine", "USA", "Turkey", "Error"):
            bad("row %d's side picture says %r" % (r, side_cell))
    note("%d rows, picture cells named" % rows)

    # A row change by key: the focused cell announced speaks the row.
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None:
            heard.append((role(event.source), name(event.source)))

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    second_title = name(table.get_accessible_at(grid, 1, 1)).split(". ")[0] if rows > 1 else ""
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=False)
    deadline = time.time() + 3
    context = GLib.MainContext.default()
    while time.time() < deadline and not any(r == "table cell" for r, _ in heard):
        context.iteration(False)
        time.sleep(0.02)
    listener.deregister("object:state-changed:focused")
    cells = [n for r, n in heard if r == "table cell"]
    if not cells:
        bad("a row change announced no cell (heard %r)" % heard)
    else:
        note("announced on Down: " + cells[-1])
        if not second_title or not cells[-1].startswith(second_title):
            bad("the announced cell %r does not start with the row's title %r" % (cells[-1], second_title))

# Filter Setting: a dialog with its five named switches.
if press(main, "Mission File Filter..."):
    dialog = window(app, "Filter Setting")
    if dialog is None:
        bad("Filter Setting did not appear")
    else:
        check_window(dialog, "Filter Setting", "dialog")
        switches = [name(n) for _, n in walk(dialog) if role(n) == "check box"]
        if switches[:5] != ["Wing Size", "Mission Type", "Side", "Time of Day", "Mission Class"] and \
                sorted(switches) != sorted(["Wing Size", "Mission Type", "Side", "Time of Day", "Mission Class"]):
            bad("the category switches are named %r" % switches)
        press(dialog, "OK")

# About, then the directory dialog.
if press(main, "About..."):
    about = window(app, "About...")
    if about is None:
        bad("About did not appear")
    else:
        check_window(about, "About...", "dialog")
        press(about, "OK")
if press(main, "Change Mission Directory..."):
    box = window(app, "Mission Directory Selection")
    if box is None:
        bad("the directory dialog did not appear")
    else:
        check_window(box, "Mission Directory Selection", "dialog")
        if find(box, "list", "Select Mission Directory") is None:
            bad('no list named "Select Mission Directory"')
        press(box, "OK")

dump.close()
if failures:
    sys.exit(1)
note("PASS")
