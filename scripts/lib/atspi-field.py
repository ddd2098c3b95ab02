#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
"""Fills the text field that has the keyboard in one of the running program's
windows, over the real AT-SPI bus, and says what the field then holds.

    atspi-field.py TITLE TEXT [BUTTON]

A field that completes what is typed into it (the file dialog's name field)
may get typed keys in the wrong order or repeated on a loaded machine; its
text set this way arrives whole. Exit status 0 only when the field holds
TEXT; what it holds is printed either way. With BUTTON, that button of the
window is then pressed through its action (not by a key, which goes to
whatever has the keyboard at that moment). Run inside the session bus the
program uses, with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 set for the program."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def name(node):
    return node.get_name() or ""


def states(node):
    return node.get_state_set()


def walk(node, out):
    out.append(node)
    try:
        count = node.get_child_count()
    except GLib.Error:
        return out
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None and states(child).contains(Atspi.StateType.SHOWING):
            walk(child, out)
    return out


def windows(title):
    """The program's showing windows of this caption, the newest first (a
    dialog closed a moment ago may still be listed)."""
    found = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or name(app) != "kmfm":
            continue
        app.clear_cache()
        for j in reversed(range(app.get_child_count())):
            window = app.get_child_at_index(j)
            if window is not None and name(window) == title and \
                    states(window).contains(Atspi.StateType.SHOWING):
                found.append(window)
    return found


def focused_field(title):
    for window in windows(title)[:1]:
        for node in walk(window, []):
            s = states(node)
            if s.contains(Atspi.StateType.FOCUSED) and s.contains(Atspi.StateType.EDITABLE) and \
                    "EditableText" in node.get_interfaces():
                return node
    return None


def button(title, caption):
    for window in windows(title)[:1]:
        for node in walk(window, []):
            if node.get_role_name() == "push button" and name(node).replace("&", "") == caption:
                return node
    return None


def held(field):
    return Atspi.Text.get_text(field, 0, Atspi.Text.get_character_count(field))


def main():
    title, text = sys.argv[1], sys.argv[2]
    field = None
    for _ in range(100):
        field = focused_field(title)
        if field is not None:
            break
        time.sleep(0.1)
    if field is None:
        print('no focused text field in the window "%s"' % title)
        return 1
    now = ""
    for _ in range(3):
        Atspi.EditableText.set_text_contents(field, text)
        time.sleep(0.3)
        now = held(field)
        if now == text:
            break
    print(now)
    if now != text:
        return 1
    if len(sys.argv) > 3:
        pressed = button(title, sys.argv[3])
        if pressed is None:
            print('no button "%s" in the window "%s"' % (sys.argv[3], title))
            return 1
        Atspi.Action.do_action(pressed, 0)
    return 0


sys.exit(main())
