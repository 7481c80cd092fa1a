#!/usr/bin/env bash
# run.sh BUILD_DIR [STARTS] [LATER] [SIZE] [PAUSE_MS]: how quickly the tray program
# shows a capture.  On a private Xvfb + icewm desktop of SIZE (default
# 1920x1080; 3840x2160 for 4K) that shows the benchmark desktop picture, the
# program is started STARTS times (default 20); after each start
# latency_probe presses Print 1 + LATER times (default 1) and ends each
# capture with Ctrl+U, PAUSE_MS (300) before the next key.  Prints, for the first capture after a start and for
# the later ones, the median and the worst time from the key to the view's
# window mapped and to its first frame painted, with the load beside them.
#
# The desktop picture comes from ../shared/bench/make-desktop.sh beside the
# repository (ORVEX_DESKTOP_PNG names a ready picture instead); at 4K it is
# shown four times.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [STARTS] [LATER] [SIZE] [PAUSE_MS]}" && pwd)
starts=${2:-20}
later=${3:-1}
size=${4:-1920x1080}
pause=${5:-300}
orvex=$build/orvex
probe=$build/bench/latency/latency_probe
[ -x "$orvex" ] && [ -x "$probe" ] || { echo "build orvex and latency_probe in $build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/../tray-desktop.sh"
tray_desktop "$work" "$size"
trap 'stop_desktop; rm -rf "$work"' EXIT

for run in $(seq "$starts"); do
  "$orvex" >>"$work/orvex.log" 2>&1 &
  pid=$!
  wait_for_tray || { echo "start $run: no tray icon" >&2; kill "$pid"; exit 1; }
  "$probe" $((1 + later)) 5000 "$pause" | sed "s/^/run $run /" >>"$work/times" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done

echo "== $size, $starts starts, 1 + $later captures each, $pause ms apart; load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
python3 - "$work/times" <<'PY'
import sys, statistics
first = {"map": [], "paint": []}
later = {"map": [], "paint": []}
timeouts = 0
for line in open(sys.argv[1]):
    w = line.split()
    if "timeout" in w:
        timeouts += 1
        continue
    group = first if w[3] == "1" else later
    group["map"].append(float(w[5]))
    group["paint"].append(float(w[7]))
for name, g in (("first capture", first), ("later captures", later)):
    for what in ("map", "paint"):
        v = g[what]
        if v:
            label = "window mapped" if what == "map" else "first frame painted"
            print(f"{name:15s} {label:20s} median {statistics.median(v):6.1f} ms  worst {max(v):6.1f} ms  ({len(v)} captures)")
if timeouts:
    print(f"{timeouts} captures timed out")
PY
