#!/usr/bin/env bash
# writers.sh [RUNS]: times our image writers in process and the usual tools
# as whole processes on the same 1920x1080 screenshot, and prints the median
# time, the file size and, for lossy output, the PSNR against the picture.
#
# Environment: BUILD_DIR (default build), PICTURE (default
# /tmp/bench/desktop.png; drawn when missing), OUT (default /tmp/bench/out).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
build=${BUILD_DIR:-$top/build}
picture=${PICTURE:-/tmp/bench/desktop.png}
out=${OUT:-/tmp/bench/out}
im=/usr/bin/convert
[ -x "$im" ] || im=$(command -v convert || true)

if [ ! -f "$picture" ]; then
  maker=$top/../shared/bench/make-desktop.sh
  if [ -x "$maker" ] || [ -f "$maker" ]; then
    echo "drawing the benchmark screen into $picture ..."
    bash "$maker" "$picture" >/dev/null
  else
    echo "No picture at $picture and no screen maker at $maker." >&2
    echo "Set PICTURE to a 1920x1080 screenshot (PNG) and run again." >&2
    exit 1
  fi
fi

cmake --build "$build" --target writers_bench >/dev/null
bench=$build/bench/writers/writers_bench
mkdir -p "$out"

echo "== picture: $picture ($(stat -c %s "$picture") bytes), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" "$picture" "$out" "$runs"

# Median wall time of a command, in milliseconds.
median_ms() {
  local n=$1; shift
  if command -v hyperfine >/dev/null; then
    rm -f "$out/hf.json"
    if ! hyperfine -N --style none --warmup 1 --runs "$n" --export-json "$out/hf.json" -- "$(printf '%q ' "$@")" >/dev/null 2>&1; then
      echo failed
      return
    fi
    python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"]*1000))' "$out/hf.json"
  else
    local times=()
    for _ in $(seq "$n"); do
      local s e
      s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
      times+=($(( (e - s) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f\n", a[int((NR+1)/2)]/1000}'
  fi
}

peer() { # label file psnr(yes|no) tool command...
  local label=$1 file=$2 psnr=$3 tool=$4; shift 4
  if ! command -v "$tool" >/dev/null; then
    printf '%-36s %10s\n' "$label" "(no $tool)"
    return
  fi
  local ms
  ms=$(median_ms "$peer_runs" "$@")
  local p=-
  [ "$psnr" = yes ] && p=$("$bench" --psnr "$picture" "$file")
  printf '%-36s %10s %12s %8s\n' "$label" "$ms" "$(stat -c %s "$file")" "$p"
}

peer_runs=$(( runs < 5 ? runs : 5 ))
ppm=$out/desktop.ppm
[ -n "$im" ] && "$im" "$picture" "$ppm"
echo
printf '%-36s %10s %12s %8s\n' "peer (whole process)" "median ms" "bytes" "PSNR dB"
if [ -n "$im" ]; then
  peer "convert PNG level 9 (-quality 95)" "$out/im-9.png" no "$im" "$im" "$picture" -quality 95 "$out/im-9.png"
  peer "convert PNG level 6 (-quality 65)" "$out/im-6.png" no "$im" "$im" "$picture" -quality 65 "$out/im-6.png"
  peer "convert JPEG quality 90" "$out/im-90.jpg" yes "$im" "$im" "$picture" -quality 90 "$out/im-90.jpg"
  peer "convert GIF 256 Floyd-Steinberg" "$out/im-fs.gif" yes "$im" "$im" "$picture" -dither FloydSteinberg -colors 256 "$out/im-fs.gif"
  peer "convert BMP 24 bits" "$out/im.bmp" no "$im" "$im" "$picture" BMP3:"$out/im.bmp"
fi
# optipng will not overwrite its output: each run removes it first.
peer "optipng -o1 (level 9, one trial)" "$out/optipng.png" no optipng \
  sh -c 'rm -f "$1" && exec optipng -quiet -o1 -out "$1" "$2"' sh "$out/optipng.png" "$picture"
[ -f "$ppm" ] && peer "cjpeg -quality 90" "$out/cjpeg-90.jpg" yes cjpeg cjpeg -quality 90 -outfile "$out/cjpeg-90.jpg" "$ppm"
[ -f "$out/im-fs.gif" ] && peer "gifsicle -O2 (convert's GIF again)" "$out/gifsicle.gif" yes gifsicle gifsicle -O2 "$out/im-fs.gif" -o "$out/gifsicle.gif"
exit 0
