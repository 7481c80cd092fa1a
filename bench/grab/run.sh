#!/usr/bin/env bash
# run.sh BUILD_DIR [ROUNDS]: times screen copies on a private 1920x1080x24
# desktop (Xvfb + icewm).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run.sh BUILD_DIR [ROUNDS]}
. "$here/../../scripts/desktop.sh"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
ORVEX_SCREEN=1920x1080x24 start_desktop
trap stop_desktop EXIT
"$build/bench/grab/bench_grab" "${2:-200}"
