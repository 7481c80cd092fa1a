#!/usr/bin/env bash
# run.sh BUILD_DIR [ROUNDS [SOAK_TICKS]]: times Hunter ticks on a private
# 1920x1080x24 desktop (Xvfb + icewm) and soaks the window for SOAK_TICKS
# ticks (default 10000).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run.sh BUILD_DIR [ROUNDS [SOAK_TICKS]]}
. "$here/../../scripts/desktop.sh"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
ORVEX_SCREEN=1920x1080x24 start_desktop
trap stop_desktop EXIT
# Something to look at under the pointer.
if [ -x "$(command -v xsetroot)" ]; then xsetroot -mod 7 7 -fg '#204080' -bg '#e0c040'; fi
QT_QPA_PLATFORM=xcb "$build/bench/hunter/bench_hunter" "${2:-500}" "${3:-10000}"
