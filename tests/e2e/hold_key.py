#!/usr/bin/env python3
"""hold_key.py KEY [ctrl] [shift] [alt]: another program holding a hot key.

Grabs KEY (an X key name such as "f") with the given modifiers on the root
window, with and without Caps Lock and Num Lock, the way a program's global
hot key does, prints "holding" and keeps the grab until a line arrives on
its standard input or the input closes.  Ending the connection gives the
grab back.  Only libX11 through ctypes, so that no X binding is needed."""
import ctypes
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                       ctypes.c_int, ctypes.c_int, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

MASKS = {"shift": 1, "ctrl": 4, "alt": 8}
LOCK, NUM_LOCK = 2, 16  # Caps Lock; Num Lock sits on Mod2 in the usual maps
GRAB_MODE_ASYNC = 1

display = x.XOpenDisplay(None)
if not display:
    sys.exit("hold_key: cannot open the display")
code = x.XKeysymToKeycode(display, x.XStringToKeysym(sys.argv[1].encode()))
if not code:
    sys.exit("hold_key: no key " + sys.argv[1])
mask = sum(MASKS[m] for m in sys.argv[2:])
root = x.XDefaultRootWindow(display)
for locks in (0, LOCK, NUM_LOCK, LOCK | NUM_LOCK):
    x.XGrabKey(display, code, mask | locks, root, 1, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
# A grab someone else holds ends this program through Xlib's error handler
# here, before it claims to hold anything.
x.XSync(display, 0)
print("holding", flush=True)
sys.stdin.readline()
x.XCloseDisplay(display)
