#!/usr/bin/env bash
# run.sh BUILD_DIR: the undo history at 3840x2160, each kind of change in its
# own process: 10 changes at the default depth, then 100 at depth 100.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
bin=$build/bench/history/history_sizes
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for kind in stroke text clearall effect; do "$bin" "$kind" 10 10; done
for kind in stroke text clearall effect; do "$bin" "$kind" 100 100; done
