#!/usr/bin/python3
"""Prints, as JSON lines, the role and name of every node of the accessibility trees exposed over
AT-SPI on the session's bus; the web view's content hangs below its window as the screen reader
sees it."""
import json
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, out):
    if node is None or depth > 60:
        return
    try:
        out.append({"role": node.get_role_name(), "name": node.get_name() or ""})
        for index in range(node.get_child_count()):
            walk(node.get_child_at_index(index), depth + 1, out)
    except gi.repository.GLib.Error:
        pass


def main():
    out = []
    walk(Atspi.get_desktop(0), 0, out)
    for node in out:
        print(json.dumps(node, ensure_ascii=False))


main()
