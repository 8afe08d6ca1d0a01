#!/usr/bin/python3
"""Prints, as JSON lines, the role and name of every node of the accessibility trees exposed over
AT-SPI on the session's bus, with the attributes a screen reader announces states by (the current
page, a live region, key shortcuts) and, for a live region, its text; the web view's content hangs
below its window as the screen reader sees it."""
import json
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

KEPT = ("current", "live", "keyshortcuts")


def text_of(node):
    try:
        return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    except gi.repository.GLib.Error:
        return ""


def walk(node, depth, out):
    if node is None or depth > 60:
        return
    try:
        entry = {"role": node.get_role_name(), "name": node.get_name() or ""}
        attributes = {key: value for key, value in (node.get_attributes() or {}).items() if key in KEPT}
        if attributes:
            entry["attributes"] = attributes
        if "live" in attributes:
            entry["text"] = text_of(node)
        out.append(entry)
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
