#!/usr/bin/env bash
# run.sh BUILD_DIR [RUNS]: times each image effect of the editor on a
# realistic 1920x1080 desktop picture against the nearest ImageMagick
# operation on the same pixels, in the same run.
#
# Ours: bench_effects applies the effect RUNS times in one process and
# reports the median of the effect alone (no PNG decoding or encoding).
# ImageMagick: the median of RUNS runs of `convert desktop.miff OP null:`
# minus the median of as many runs of `convert desktop.miff null:` (reading
# the uncompressed MIFF and starting the program), interleaved so that both
# see the same machine load.  Both are given as wall-clock time and as CPU
# time of all threads; the CPU column is the steadier one on a busy machine.
#
# The desktop picture comes from ../shared/bench/make-desktop.sh beside the
# repository (ORVEX_DESKTOP_PNG names a ready picture instead).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-15}
tool=$(cd "$build" && pwd)/bench/effects/bench_effects
[ -x "$tool" ] || { echo "no bench/effects/bench_effects in $build" >&2; exit 1; }
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${ORVEX_DESKTOP_PNG:-}" ]; then
  cp "$ORVEX_DESKTOP_PNG" "$work/desktop.png"
elif [ -f "$root/../shared/bench/make-desktop.sh" ]; then
  bash "$root/../shared/bench/make-desktop.sh" "$work/desktop.png" >/dev/null
else
  echo "no desktop picture: set ORVEX_DESKTOP_PNG to a PNG" >&2
  exit 1
fi
"$IM" "$work/desktop.png" -type TrueColor "$work/desktop.miff"
read -r w h < <(identify -format '%w %h\n' "$work/desktop.png")

# name | our arguments | ImageMagick operation (the nearest equivalent)
rows=(
  "gamma 18 (2.0)|gamma 18|-gamma 2.0"
  "grey|grey|-colorspace Gray"
  "inverse|inverse|-negate"
  "rgb +16 -16 +255|rgb 16 -16 255|-color-matrix 6x3:1,0,0,0,0,0.0627,0,1,0,0,0,-0.0627,0,0,1,0,0,1"
  "hls +30 -0.2 +0.5|hls 30 -0.2 0.5|-modulate 80,150,116.67"
  "alpha 20 white (85)|alpha 20 white|-fill white -colorize 33.3%"
  "relief laplas|relief laplas|-bias 50% -define convolve:scale=! -convolve -1,-1,-1,-1,8,-1,-1,-1,-1"
  "relief 135|relief 135|-bias 50% -define convolve:scale=0.5 -convolve 0,-1,0,0,0,0,0,1,0"
  "sharpness 1|sharpness 1|-define convolve:scale=0.2 -convolve 0,-1,0,-1,9,-1,0,-1,0"
  "smooth 1|smooth 1|-convolve 1,1,1,1,1,1,1,1,1"
  "smooth gauss|smooth gauss|-convolve 0,1,0,1,4,1,0,1,0"
  "resample ${w}x${h}|resample $w $h|-filter Spline -resize ${w}x${h}!"
  "resample 960x540|resample 960 540|-filter Spline -resize 960x540!"
)

echo "== ${w}x${h} desktop picture, median of $runs runs, milliseconds"
python3 - "$tool" "$IM" "$work" "$runs" "${rows[@]}" <<'PY'
import os, re, resource, statistics, subprocess, sys, time
tool, im, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
png, miff = os.path.join(work, "desktop.png"), os.path.join(work, "desktop.miff")

def timed(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall * 1000, cpu * 1000

print(f"{'effect':22s} {'ours':>8s} {'IM':>8s} {'IM/ours':>8s}   {'ours cpu':>8s} {'IM cpu':>8s} {'IM/ours':>8s}")
for row in sys.argv[5:]:
    name, ours, op = row.split("|")
    out = subprocess.run([tool, png, "-", *ours.split(), "--time", str(runs)],
                         check=True, capture_output=True, text=True).stdout
    m = re.search(r"([\d.]+) ms wall, ([\d.]+) ms cpu", out)
    our_wall, our_cpu = float(m.group(1)), float(m.group(2))
    base, full = [], []
    timed([im, miff, "null:"])  # warm the file cache
    for _ in range(runs):
        base.append(timed([im, miff, "null:"]))
        full.append(timed([im, miff, *op.split(), "null:"]))
    im_wall = statistics.median(f[0] for f in full) - statistics.median(b[0] for b in base)
    im_cpu = statistics.median(f[1] for f in full) - statistics.median(b[1] for b in base)
    ratio = lambda a, b: f"{a / b:8.1f}" if b > 0 else "       -"
    print(f"{name:22s} {our_wall:8.1f} {im_wall:8.1f} {ratio(im_wall, our_wall)}   "
          f"{our_cpu:8.1f} {im_cpu:8.1f} {ratio(im_cpu, our_cpu)}", flush=True)
PY
