#!/usr/bin/python3
# Reads a property of the program's application object on the session bus, again and again,
# and prints each round trip in ms on a line of its own, until stdin closes. GApplication
# answers property reads on the program's main thread, so a long round trip is the time that
# thread was busy. Usage: main_thread_ping.py APPLICATION_ID PAUSE_MS
import sys
import threading
import time

from gi.repository import Gio, GLib

app_id, pause_ms = sys.argv[1], float(sys.argv[2])
path = "/" + app_id.replace(".", "/")
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
closed = threading.Event()
threading.Thread(target=lambda: (sys.stdin.read(), closed.set()), daemon=True).start()
while not closed.is_set():
    start = time.monotonic()
    bus.call_sync(app_id, path, "org.freedesktop.DBus.Properties", "Get",
                  GLib.Variant("(ss)", ("org.gtk.Application", "Busy")), None,
                  Gio.DBusCallFlags.NONE, 5000, None)
    print(f"{(time.monotonic() - start) * 1000:.2f}", flush=True)
    time.sleep(pause_ms / 1000)
