#!/usr/bin/env bash
# run.sh BUILD_DIR [ROUNDS]: desktop capture to first snapshot on a 1600x900
# output, through wlr-screencopy and through the Screenshot portal in a
# private headless sway session (at the usual 60 Hz, and at 500 Hz to show
# what is ours and what is the compositor's frame clock), beside the X11
# copy of the same size on a private Xvfb.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-50}

for hz in 60 500; do
  echo "== sway 1.7 headless, 1600x900 at $hz Hz"
  SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvex-bench.XXXXXX")
  (
    . "$here/../../tests/wayland/session.sh"
    trap stop_session EXIT
    SESSION_SWAY_EXTRA="output HEADLESS-1 mode --custom 1600x900@${hz}Hz"
    start_session || { echo "session: $SESSION_ERROR"; exit 1; }
    cp "$build/bench/wayland/bench_wayland_grab" "$SESSION_DIR/tmp/"
    [ "$(id -u)" -eq 0 ] && chown "$SESSION_UID" "$SESSION_DIR/tmp/bench_wayland_grab"
    SESSION_EXTRA_ENV=(QT_QPA_PLATFORM=wayland)
    as_user "$SESSION_DIR/tmp/bench_wayland_grab" "$rounds"
  )
  rm -rf "$SESSION_DIR"
done

echo "== X11 (Xvfb), 1600x900"
. "$here/../../scripts/desktop.sh"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
ORVEX_SCREEN=1600x900x24 start_desktop
trap stop_desktop EXIT
"$build/bench/grab/bench_grab" "$((rounds * 4))" | grep -E 'screen|desktop capture, MIT-SHM \(|grab, MIT-SHM, image'
