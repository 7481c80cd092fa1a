#!/usr/bin/env bash
# Makes the picture at the top of the README again: the end-to-end test that
# annotates a capture keeps the screen, and the part with the toolbox and the
# drawings is cut out of it.  Needs a Release build in build/ (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/orvex ] || bash scripts/build.sh build
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ORVEX_BIN=$PWD/build/orvex ORVEX_SOURCE=$PWD E2E_SHOTS=$out \
  bash tests/e2e/with-desktop.sh tests/e2e/test_readme_shots.sh
mkdir -p doc/screenshots
convert "$out/capture-view.png" -crop 1290x500+0+0 +repage -strip doc/screenshots/capture-view.png
optipng -quiet -o2 doc/screenshots/capture-view.png
echo "doc/screenshots/capture-view.png"
