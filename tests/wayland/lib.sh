# Helpers for the Wayland end-to-end scripts (sourced).  Each script runs in
# its own headless sway session (with-sway.sh), as the session's user, with
# a fresh HOME and XDG_CONFIG_HOME.
set -u

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
PICTURES="$HOME/Pictures"
mkdir -p "$PICTURES"

fail() {
  echo "FAIL: $*" >&2
  grim "$E2E_WORK/failure.png" 2>/dev/null && echo "(screenshot: $E2E_WORK/failure.png)" >&2
  exit 1
}

cleanup_orvex() {
  local p
  for p in "${ORVEX_PIDS[@]}" ${PATTERN_PID:-}; do kill "$p" 2>/dev/null; done
  return 0
}
trap cleanup_orvex EXIT

# The running program owns its name on the session bus.
orvex_on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.orvex.Tessaly | grep -q 'boolean true'
}

# The status notifier items the bar's watcher knows, one per line.
tray_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o '"[^"]*"' | tr -d '"'
}

# show_pattern fullscreen | window W H TITLE: a client showing a picture
# whose every pixel names its place (wl_pattern); waits until it is shown.
show_pattern() {
  rm -f "$E2E_WORK/pattern.ready"
  if [ "$1" = fullscreen ]; then
    "$WL_TOOLS/wl_pattern" fullscreen "$E2E_WORK/pattern.ready" >>"$E2E_WORK/pattern.log" 2>&1 &
  else
    "$WL_TOOLS/wl_pattern" window "$2" "$3" "$4" "$E2E_WORK/pattern.ready" >>"$E2E_WORK/pattern.log" 2>&1 &
  fi
  PATTERN_PID=$!
  wait_for 10 test -s "$E2E_WORK/pattern.ready"
}

# pointer STEP...: the virtual pointer (see wl_pointer.c).
pointer() {
  "$WL_TOOLS/wl_pointer" "$@"
}

# The expected colour of pattern pixel X Y, as ImageMagick prints it.
pattern_srgb() {
  local v=$(( ($1 << 12) | $2 ))
  printf 'srgb(%d,%d,%d)' $(( (v >> 16) & 255 )) $(( (v >> 8) & 255 )) $(( v & 255 ))
}

# pattern_png W H X Y FILE: the pattern's part at X, Y as a PNG (what a
# capture of a full-screen pattern must hold there).
pattern_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
w, h, x0, y0, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
rows = bytearray()
for y in range(y0, y0 + h):
    rows.append(0)
    for x in range(x0, x0 + w):
        v = (x << 12) | y
        rows += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(bytes(rows))) + chunk(b'IEND', b'')
open(out, 'wb').write(png)
PY
}

# pixels_differ A B: how many pixels of two pictures differ (RGB only).
pixels_differ() {
  python3 - "$1" "$2" <<'PY'
import sys, subprocess
def rgb(path):
    out = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    size = subprocess.run(['identify', '-format', '%w %h', path], capture_output=True, check=True).stdout.split()
    return (int(size[0]), int(size[1])), out
(sa, a), (sb, b) = rgb(sys.argv[1]), rgb(sys.argv[2])
if sa != sb:
    print('size %dx%d vs %dx%d' % (sa + sb)); sys.exit(0)
print(sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]))
PY
}

# The newest quick-saved picture.
newest_picture() {
  ls -t "$PICTURES"/* 2>/dev/null | head -1
}

# sway's tree as JSON, and helpers reading it with python.
sway_windows() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        if c.get("pid"):
            r = c["rect"]; d = c.get("deco_rect", {}).get("height", 0)
            print("\t".join(str(v) for v in (c.get("app_id") or "-", c.get("name") or "-",
                  c.get("fullscreen_mode", 0), 1 if c.get("focused") else 0, r["x"], r["y"] - d,
                  r["width"], r["height"] + d)))
        walk(c)
walk(json.load(sys.stdin))'
}

# The frame "X Y W H" of the window titled $1.
window_frame() {
  sway_windows | awk -F'\t' -v t="$1" '$2 == t { print $5, $6, $7, $8; found = 1; exit } END { exit !found }'
}

# Whether the program shows a full-screen window (the capture view).
view_shown() {
  sway_windows | awk -F'\t' '$1 == "orvex" && $3 != 0 { found = 1 } END { exit !found }'
}

no_view() {
  ! view_shown
}
