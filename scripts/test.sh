#!/usr/bin/env bash
# Installs what is missing, checks the layering and the formatting, builds,
# and runs every test tier: unit, widgets and end to end (Release), then unit
# and widgets again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and last the fuzzers of the file readers for about a minute each
# (FUZZ_SECONDS).  The Release run includes the `install` label: cmake
# --install into a temporary DESTDIR with the validators, and the Debian
# package built, installed with dpkg, run and purged (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

status=0
echo "== layering"
bash scripts/check-layers.sh || status=1
echo "== formatting"
bash scripts/check-format.sh || status=1

jobs=$(nproc)
bash scripts/build.sh build
bash scripts/build.sh build-asan -DORVEX_SANITIZE=ON -DORVEX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== unit and widgets under sanitizers"
(cd build-asan && ctest -L 'unit|widgets' --output-on-failure -j "$jobs") || status=1
echo "== every tier (Release)"
(cd build && ctest --output-on-failure -j "$jobs") || status=1
echo "== fuzzers of the file readers"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" || status=1
exit $status
