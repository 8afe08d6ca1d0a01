#!/usr/bin/python3
"""The end-to-end tests' stand-in for the desktop portal's file chooser.

It owns org.freedesktop.portal.Desktop on the test's private session bus (where GLib, told to
use the portal, also asks it for the network proxy: there is none) and answers
org.freedesktop.portal.FileChooser.OpenFile at once, as a person would: each request takes the
first line of the queue file named by FAKE_PORTAL_QUEUE, a path to choose, or an empty line (or
no line at all) to cancel. Every request is appended to FAKE_PORTAL_LOG as one JSON line with
its method, title and options, so the tests can check what the program asked for.
"""

import json
import os
import sys

from gi.repository import Gio, GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
OBJECT = "/org/freedesktop/portal/desktop"
INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.ProxyResolver">
    <method name="Lookup">
      <arg type="s" name="uri" direction="in"/>
      <arg type="as" name="proxies" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
# The portal answers 0 for a choice and 1 for a cancelled dialog.
CHOSEN, CANCELLED = 0, 1


def next_answer():
    """Takes the first line of the queue: a path, or None for a cancelled dialog."""
    queue = os.environ.get("FAKE_PORTAL_QUEUE", "")
    try:
        with open(queue, encoding="utf-8") as file:
            lines = file.read().split("\n")
    except FileNotFoundError:
        return None
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        return None
    with open(queue, "w", encoding="utf-8") as file:
        file.write("".join(line + "\n" for line in lines[1:]))
    return lines[0] or None


def log(method, title, options):
    path = os.environ.get("FAKE_PORTAL_LOG")
    if not path:
        return
    with open(path, "a", encoding="utf-8") as file:
        file.write(json.dumps({"method": method, "title": title, "options": options}, ensure_ascii=False) + "\n")


def request_path(sender, token):
    """Where the portal answers: the caller's unique name without ':' and with '_' for '.'."""
    return f"{OBJECT}/request/{sender[1:].replace('.', '_')}/{token}"


def open_file(connection, sender, parameters, invocation):
    _parent, title, options = parameters.unpack()
    log("OpenFile", title, options)
    token = options.get("handle_token") or f"t{GLib.random_int()}"
    handle = request_path(sender, token)
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    chosen = next_answer()
    if chosen is None:
        response, results = CANCELLED, {}
    else:
        response = CHOSEN
        results = {"uris": GLib.Variant("as", [Gio.File.new_for_path(chosen).get_uri()])}
    connection.emit_signal(
        sender, handle, "org.freedesktop.portal.Request", "Response", GLib.Variant("(ua{sv})", (response, results))
    )


def on_call(connection, sender, _path, _interface, method, parameters, invocation):
    if method == "OpenFile":
        open_file(connection, sender, parameters, invocation)
    elif method == "Lookup":
        invocation.return_value(GLib.Variant("(as)", (["direct://"],)))
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_property(_connection, _sender, _path, interface, name):
    if name != "version":
        return None
    return GLib.Variant("u", 3 if interface.endswith("FileChooser") else 1)


def main():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def acquired(connection, _name):
        for interface in node.interfaces:
            connection.register_object(OBJECT, interface, on_call, on_property, None)

    Gio.bus_own_name(
        Gio.BusType.SESSION, BUS_NAME, Gio.BusNameOwnerFlags.NONE, acquired, None, lambda *_: loop.quit()
    )
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
