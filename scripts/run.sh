#!/usr/bin/env bash
# Installs what is missing, builds and starts orvex with the given arguments.
# Without a display it starts a private Xvfb + icewm desktop first, shows the
# command line at work there once (`orvex /c/s/x` quick-saves the desktop to
# out/cli-demo.png and ends), leaves a screenshot of the desktop with orvex
# in its tray in out/desktop.png and keeps running until interrupted.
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

# The command line, once: capture the desktop, quick-save it, end.  It runs
# with settings of its own (PNG into out/), so that a first start shows no
# message that nobody could answer and the user's settings stay as they are.
demo_config=$(mktemp -d)
bash scripts/demo-settings.sh "$demo_config" "$PWD/out"
rm -f out/cli-demo*.png
# (A desktop without a sound card makes ALSA complain about the capture
# sound: that goes to out/cli-demo.log.)
if XDG_CONFIG_HOME=$demo_config timeout 60 ./build/orvex /c/s/x 2>out/cli-demo.log && [ -f out/cli-demo.png ]; then
  echo "orvex /c/s/x quick-saved the private desktop to $PWD/out/cli-demo.png and ended."
else
  echo "orvex /c/s/x did not write out/cli-demo.png (see out/cli-demo.log)." >&2
fi
rm -rf "$demo_config"

./build/orvex "$@" &
pid=$!
sleep 2
import -window root out/desktop.png
echo "orvex runs on the private display $DISPLAY (pid $pid)."
echo "A screenshot of that desktop is in out/desktop.png; drive it with"
echo "  DISPLAY=$DISPLAY xdotool ...   and stop with Ctrl+C."
wait $pid || true
