#!/usr/bin/env bash
# Installs what is missing, builds and starts orvex with the given arguments.
# Without a display it starts a private Xvfb + icewm desktop first, leaves a
# screenshot of it in out/desktop.png and keeps running until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
if [ -n "${DISPLAY:-}" ]; then
  exec ./build/orvex "$@"
fi
. scripts/desktop.sh
start_desktop
trap stop_desktop EXIT
mkdir -p out
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
./build/orvex "$@" &
pid=$!
sleep 2
import -window root out/desktop.png
echo "orvex runs on the private display $DISPLAY (pid $pid)."
echo "A screenshot of that desktop is in out/desktop.png; drive it with"
echo "  DISPLAY=$DISPLAY xdotool ...   and stop with Ctrl+C."
wait $pid || true
