#!/usr/bin/python3
"""Counts what the X display repaints: every rectangle the X Damage extension reports on the
root window (which includes every window on it) for SECONDS after it prints "ready".

Usage: damage.py SECONDS   (on $DISPLAY). Prints one JSON line, {"frames": [[ms, pixels], ...]}:
each frame's time in ms from "ready" and the pixels its rectangles cover (rectangles closer
than 4 ms of the server's clock to the one before count as one frame).
Only libX11 and libXdamage through ctypes: both come with GTK 3, so nothing is installed for it.
"""

import ctypes
import json
import select
import sys
import time


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class DamageNotify(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("drawable", ctypes.c_ulong),
        ("damage", ctypes.c_ulong),
        ("level", ctypes.c_int),
        ("more", ctypes.c_int),
        ("timestamp", ctypes.c_ulong),
        ("area", Rectangle),
        ("geometry", Rectangle),
    ]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", DamageNotify), ("pad", ctypes.c_long * 24)]


REPORT_RAW_RECTANGLES = 0
FRAME_GAP_MS = 4


def main():
    seconds = float(sys.argv[1])
    x11 = ctypes.CDLL("libX11.so.6")
    xdamage = ctypes.CDLL("libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xdamage.XDamageCreate.restype = ctypes.c_ulong
    xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("damage.py: cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("damage.py: the display has no Damage extension")
    xdamage.XDamageCreate(display, x11.XDefaultRootWindow(display), REPORT_RAW_RECTANGLES)
    x11.XSync(display, 0)
    print("ready", flush=True)

    start = time.monotonic()
    start_stamp = None
    frames = []
    previous = None
    event = Event()
    socket = x11.XConnectionNumber(display)
    while True:
        left = seconds - (time.monotonic() - start)
        if left <= 0:
            break
        if not x11.XPending(display):
            select.select([socket], [], [], left)
            continue
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type != event_base.value:
            continue
        notify = event.damage
        # The server's clock in ms, taken against the first event's arrival here.
        if start_stamp is None:
            start_stamp = notify.timestamp - round((time.monotonic() - start) * 1000)
        at = notify.timestamp - start_stamp
        if previous is None or at - previous >= FRAME_GAP_MS:
            frames.append([at, 0])
        frames[-1][1] += notify.area.width * notify.area.height
        previous = at
    print(json.dumps({"frames": frames}))


main()
