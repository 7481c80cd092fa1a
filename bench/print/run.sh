#!/usr/bin/env bash
# run.sh BUILD_DIR [RUNS]: from OK in the print preview to the job handed
# over, for a 1920x1080 and a 3840x2160 picture at 100% on A4 at 600 dpi:
# Print to File (the PDF closed) and, where a private print system can run
# (tests/e2e/cups.sh: root, a mount namespace, cups-pdf), a cups-pdf queue
# (the job given to CUPS).  Beside each PDF's size, a level-9 PNG of the
# same pixels.
#
# The picture is the realistic desktop of ../shared/bench/make-desktop.sh
# beside the repository (ORVEX_DESKTOP_PNG names a ready one instead); the
# 3840x2160 one is four of them side by side.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-5}
tool=$(cd "$build" && pwd)/bench/print/print_bench
[ -x "$tool" ] || { echo "no bench/print/print_bench in $build" >&2; exit 1; }
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert

work=$(mktemp -d)
. "$root/tests/e2e/cups.sh"
trap 'stop_private_cups; rm -rf "$work"' EXIT
if [ -n "${ORVEX_DESKTOP_PNG:-}" ]; then
  cp "$ORVEX_DESKTOP_PNG" "$work/desktop.png"
elif [ -f "$root/../shared/bench/make-desktop.sh" ]; then
  bash "$root/../shared/bench/make-desktop.sh" "$work/desktop.png" >/dev/null
else
  echo "no desktop picture: set ORVEX_DESKTOP_PNG to a PNG" >&2
  exit 1
fi
"$IM" "$work/desktop.png" -resize '1920x1080!' "$work/desktop.png"
"$IM" \( "$work/desktop.png" "$work/desktop.png" +append \) \( "$work/desktop.png" "$work/desktop.png" +append \) \
  -append "$work/desktop4k.png"

queue=()
if start_private_cups orvexbench; then
  queue=(--printer orvexbench)
else
  echo "(no cups-pdf queue: $PRIVATE_CUPS_WHY)"
fi
for picture in "$work/desktop.png" "$work/desktop4k.png"; do
  "$tool" "$picture" --runs "$runs" "${queue[@]}"
done
