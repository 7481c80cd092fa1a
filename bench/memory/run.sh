#!/usr/bin/env bash
# run.sh BUILD_DIR [STARTS] [SIZE]: resident memory of the tray program.  On
# a private Xvfb + icewm desktop of SIZE (default 1920x1080) that shows the
# benchmark desktop picture, the program is started STARTS times (default
# 3); each time its memory is read once the tray icon is docked, then ten
# captures are taken with Print and ended with Ctrl+U (latency_probe), and
# it is read again at once and three seconds later (copies of the screen are
# given back two seconds after the last one).  Prints the medians: resident
# (VmRSS) split into anonymous, file-backed and shared memory, and the
# proportional share (Pss), which counts a library shared with other
# programs only in part.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [STARTS] [SIZE]}" && pwd)
starts=${2:-3}
size=${3:-1920x1080}
orvex=$build/orvex
probe=$build/bench/latency/latency_probe
[ -x "$orvex" ] && [ -x "$probe" ] || { echo "build orvex and latency_probe in $build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/../tray-desktop.sh"
tray_desktop "$work" "$size"
trap 'stop_desktop; rm -rf "$work"' EXIT

# memory PID WHEN: one line of kB figures.
memory() {
  local pss
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup")
  awk -v when="$2" -v pss="$pss" '/^(VmRSS|RssAnon|RssFile|RssShmem):/ { v[$1] = $2 }
    END { print when, v["VmRSS:"], v["RssAnon:"], v["RssFile:"], v["RssShmem:"], pss }' "/proc/$1/status"
}

for run in $(seq "$starts"); do
  "$orvex" >>"$work/orvex.log" 2>&1 &
  pid=$!
  wait_for_tray || { echo "start $run: no tray icon" >&2; kill "$pid"; exit 1; }
  sleep 1
  memory "$pid" start >>"$work/memory"
  "$probe" 10 >/dev/null || echo "start $run: a capture timed out" >&2
  memory "$pid" after >>"$work/memory"
  sleep 3
  memory "$pid" settled >>"$work/memory"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done

echo "== $size, $starts starts, medians in MB; load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/memory" <<'PY'
import sys, statistics, collections
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    w = line.split()
    rows[w[0]].append([int(x) for x in w[1:]])
names = {"start": "after start", "after": "after 10 captures", "settled": "3 s later"}
print(f"{'':20s} {'resident':>9s} {'anon':>7s} {'file':>7s} {'shared':>7s} {'Pss':>7s}")
for key in ("start", "after", "settled"):
    cols = list(zip(*rows[key]))
    print(f"{names[key]:20s}" + "".join(f" {statistics.median(c) / 1024:{9 if i == 0 else 7}.1f}" for i, c in enumerate(cols)))
PY
