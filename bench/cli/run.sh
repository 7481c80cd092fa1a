#!/usr/bin/env bash
# run.sh BUILD_DIR [RUNS]: whole-process times of `orvex /c/s/x` quick-saving
# the screen as PNG (level 9) and as JPEG (quality 90) against scrot and maim
# writing the same screen, on a private 1920x1080x24 desktop (Xvfb + icewm)
# that shows a realistic desktop picture.  Prints hyperfine's table, the file
# sizes, and ImageMagick's level-9 PNG of the same picture for comparison.
#
# bench_cli_steps (built beside orvex) does the same work without the
# program's windows; its rows show what the capture and the encoder cost by
# themselves, and it prints the time of each step.
#
# The desktop picture comes from ../shared/bench/make-desktop.sh beside the
# repository (ORVEX_DESKTOP_PNG names a ready picture instead).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-20}
orvex=$(cd "$build" && pwd)/orvex
steps=$(cd "$build" && pwd)/bench/cli/bench_cli_steps
[ -x "$orvex" ] || { echo "no orvex in $build" >&2; exit 1; }
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The capture sound plays into a null device instead of failing.
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"

if [ -n "${ORVEX_DESKTOP_PNG:-}" ]; then
  cp "$ORVEX_DESKTOP_PNG" "$work/desktop.png"
else
  bash "$root/../shared/bench/make-desktop.sh" "$work/desktop.png" >/dev/null
fi

. "$root/scripts/desktop.sh"
ORVEX_SCREEN=1920x1080x24 start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT
# display exits with 1 after setting the root picture.
display -window root "$work/desktop.png" || true
sleep 0.5

# One settings file per format; quick saving comes from /s without a target.
seed() { # DIR FORMAT EXTRA-LINES...
  local dir=$1 format=$2; shift 2
  mkdir -p "$dir/Tessaly 3.6" "$dir/out"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n'
    printf '"Menu"=dword:037fffff\n"Settings"=dword:00000422\n"Size Undo"=dword:0000000a\n'
    printf '"BmpJpgGifPng"=dword:%08x\n"Name for file"="Screenshot"\n"Path for file"="%s/out/"\n' "$format" "$dir"
    printf '"HotKey1"="PrintScrn"\n"HotKey2"="PrintScrn"\n"HotKey3"="F"\n"HotKey4"="H"\n"HotKey5"="O"\n"HotKey6"="X"\n'
    printf '"HotFlag1"=dword:00000000\n"HotFlag2"=dword:00000001\n"HotFlag3"=dword:00000002\n'
    printf '"HotFlag4"=dword:00000002\n"HotFlag5"=dword:00000002\n"HotFlag6"=dword:00000002\n'
    printf '%s\n' "$@"
  } >"$dir/Tessaly 3.6/registry.reg"
}
seed "$work/png" 3 '"Compress Png"=dword:00000009'
seed "$work/jpg" 1 '"Compress"=dword:0000005a'

# The programs must write what the screen shows before their time counts.
XDG_CONFIG_HOME=$work/png "$orvex" /c/s/x
XDG_CONFIG_HOME=$work/jpg "$orvex" /c/s/x
read -r ow oh < <(identify -format '%w %h\n' "$work/png/out/Screenshot.png")
"$IM" "$work/desktop.png" -crop "${ow}x${oh}+0+0" +repage "$work/expected.png"
diff=$(compare -metric AE -alpha off "$work/png/out/Screenshot.png" "$work/expected.png" null: 2>&1 || true)
if [ "$diff" != 0 ]; then
  echo "orvex's PNG (${ow}x${oh}) differs from the screen in $diff pixels" >&2
  exit 1
fi

rows=(
  --prepare "rm -f $work/png/out/Screenshot.png" -n 'orvex /c/s/x PNG level 9'
    "env XDG_CONFIG_HOME=$work/png $orvex /c/s/x"
  --prepare "rm -f $work/scrot.png" -n 'scrot PNG' "scrot -o $work/scrot.png"
  --prepare "rm -f $work/maim.png" -n 'maim PNG' "maim $work/maim.png"
  --prepare "rm -f $work/jpg/out/Screenshot.jpg" -n 'orvex /c/s/x JPEG q90'
    "env XDG_CONFIG_HOME=$work/jpg $orvex /c/s/x"
  --prepare "rm -f $work/scrot.jpg" -n 'scrot -q 90 JPEG' "scrot -o -q 90 $work/scrot.jpg"
)
if [ -x "$steps" ]; then
  rows+=(
    --prepare "rm -f $work/steps.png" -n 'steps only, PNG level 9' "$steps png $work/steps.png 9"
    --prepare "rm -f $work/steps.jpg" -n 'steps only, JPEG q90' "$steps jpg $work/steps.jpg 90"
  )
fi
echo "== whole-process time, $runs runs each (orvex writes the ${ow}x${oh} work area; scrot and maim the 1920x1080 screen); load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/times.json" "${rows[@]}"

echo
echo "== medians"
python3 - "$work/times.json" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for name, r in results.items():
    print(f'{name:28s} median {r["median"] * 1000:8.1f} ms   mean {r["mean"] * 1000:8.1f} ms  (min {r["min"] * 1000:.1f}, max {r["max"] * 1000:.1f})  cpu {(r["user"] + r["system"]) * 1000:6.1f} ms')
for ours, peer in (("orvex /c/s/x PNG level 9", "scrot PNG"), ("orvex /c/s/x JPEG q90", "scrot -q 90 JPEG")):
    a, b = results[ours], results[peer]
    print(f'{ours} / {peer}: {a["median"] / b["median"]:.2f}x wall (median), {(a["user"] + a["system"]) / (b["user"] + b["system"]):.2f}x cpu (mean)')
EOF

if [ -x "$steps" ]; then
  echo
  echo "== steps without windows, median of $runs runs (ms)"
  for f in jpg png; do
    for _ in $(seq "$runs"); do "$steps" "$f" "$work/steps.$f"; done
  done | python3 -c '
import sys, statistics, collections
rows = collections.defaultdict(lambda: collections.defaultdict(list))
for n, line in enumerate(sys.stdin):
    kind = "JPEG q90" if n < '"$runs"' else "PNG level 9"
    words = line.split()
    for name, value in zip(words[0:8:2], words[1:8:2]):
        rows[kind][name].append(float(value))
for kind, steps in rows.items():
    print(f"{kind:12s}", "  ".join(f"{k} {statistics.median(v):7.1f}" for k, v in steps.items()))
'
fi

# ImageMagick's level-9 PNG of the same picture: the size to stay under.
XDG_CONFIG_HOME=$work/png "$orvex" /c/s/x
XDG_CONFIG_HOME=$work/jpg "$orvex" /c/s/x
scrot -o "$work/scrot.png"
scrot -o -q 90 "$work/scrot.jpg"
maim "$work/maim.png"
start=$(date +%s%N)
"$IM" "$work/expected.png" -define png:compression-level=9 "$work/im9.png"
im_ms=$((($(date +%s%N) - start) / 1000000))
"$IM" "$work/desktop.png" -define png:compression-level=9 "$work/im9-full.png"

size() { stat -c %s "$1"; }
echo
echo "== file sizes (bytes)"
printf '%-44s %10s\n' \
  "orvex PNG level 9 (${ow}x${oh})" "$(size "$work/png/out/Screenshot.png")" \
  "ImageMagick PNG level 9 (${ow}x${oh}, ${im_ms} ms)" "$(size "$work/im9.png")" \
  "ImageMagick PNG level 9 (1920x1080)" "$(size "$work/im9-full.png")" \
  "scrot PNG (1920x1080)" "$(size "$work/scrot.png")" \
  "maim PNG (1920x1080)" "$(size "$work/maim.png")" \
  "orvex JPEG q90 (${ow}x${oh})" "$(size "$work/jpg/out/Screenshot.jpg")" \
  "scrot JPEG q90 (1920x1080)" "$(size "$work/scrot.jpg")"

# The JPEG ratio is read with the quality beside it: orvex writes 4:4:4 at
# quality 90, scrot 4:2:0.
psnr=$(cd "$build" && pwd)/bench/writers/writers_bench
if [ -x "$psnr" ]; then
  echo
  echo "== PSNR against the same screen in PNG (dB)"
  printf '%-44s %10s\n' \
    "orvex JPEG q90 (against its PNG)" "$("$psnr" --psnr "$work/png/out/Screenshot.png" "$work/jpg/out/Screenshot.jpg")" \
    "scrot JPEG q90 (against its PNG)" "$("$psnr" --psnr "$work/scrot.png" "$work/scrot.jpg")"
fi
