#!/usr/bin/env bash
# with-sway.sh TEST: runs one Wayland test (a script of this folder or a test
# program) in its own private headless sway session, which it brings up and
# tears down by PID, also when the test fails.  The session runs as an
# unprivileged user when we are root; the programs under test are copied
# into the session's folder, so that this user can read them wherever the
# build lies.  Exit 77 (skipped) with the reason when the session cannot
# come up.
#
# Environment: ORVEX_BIN, WL_TOOLS (the folder of wl_pattern and
# wl_pointer), SESSION_SCALE (the output's scale), SESSION_SWAY_EXTRA (more
# sway configuration).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
test=$1; shift

skip() {
  echo "SKIPPED: $*"
  rc=77
  exit 77
}

SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvex-wayland.XXXXXX") || skip "cannot make a session folder"
. "$here/session.sh"
finish() {
  stop_session
  if [ "${rc:-1}" -ne 0 ] && [ "${rc:-1}" -ne 77 ]; then
    for f in "$SESSION_DIR"/log/*.log; do
      [ -s "$f" ] && { echo "--- $(basename "$f") (last lines)"; tail -n 15 "$f"; }
    done
    echo "(kept $SESSION_DIR for inspection)"
  else
    rm -rf "$SESSION_DIR"
  fi
}
trap finish EXIT

mkdir -p "$SESSION_DIR/bin"
shopt -s nullglob
for f in "$ORVEX_BIN" "$WL_TOOLS/wl_pattern" "$WL_TOOLS/wl_pointer" "$here"/lib.sh "$here"/../e2e/common.sh "$here"/test_*.sh; do
  cp "$f" "$SESSION_DIR/bin/" || skip "cannot copy $f into the session"
done
case "$test" in *.sh) ;; *) cp "$test" "$SESSION_DIR/bin/" || skip "cannot copy $test" ;; esac
[ -n "${SESSION_SCALE:-}" ] && SESSION_SWAY_EXTRA="output HEADLESS-1 scale $SESSION_SCALE
${SESSION_SWAY_EXTRA:-}"
# A bar with a tray: sway's bar watches for tray icons.
SESSION_SWAY_EXTRA="${SESSION_SWAY_EXTRA:-}
bar {
  position bottom
  tray_output *
}"
export SESSION_SWAY_EXTRA

start_session || skip "$SESSION_ERROR"
# The user of the session must be able to run what it tests and write its
# folders; say so plainly rather than fail somewhere later.
user_can_read "$SESSION_DIR/bin/$(basename "$ORVEX_BIN")" || skip "user $SESSION_UID cannot read the copied program"
as_user test -w "$SESSION_DIR/tmp" || skip "user $SESSION_UID cannot write its temp folder"
[ "$(id -u)" -eq 0 ] && chown -R "$SESSION_UID:$SESSION_GID" "$SESSION_DIR/bin"

SESSION_EXTRA_ENV=(ORVEX_BIN="$SESSION_DIR/bin/$(basename "$ORVEX_BIN")" WL_TOOLS="$SESSION_DIR/bin"
                   E2E_WORK="$SESSION_DIR/tmp" QT_QPA_PLATFORM=wayland SESSION_SCALE="${SESSION_SCALE:-1}")
[ -n "${E2E_SHOTS:-}" ] && SESSION_EXTRA_ENV+=(E2E_SHOTS="$SESSION_DIR/shots") && mkdir -p "$SESSION_DIR/shots" &&
  chown "$SESSION_UID" "$SESSION_DIR/shots"
case "$test" in
  *.sh) as_user bash "$SESSION_DIR/bin/$(basename "$test")" "$@" ;;
  *) as_user "$SESSION_DIR/bin/$(basename "$test")" "$@" ;;
esac
rc=$?
[ -n "${E2E_SHOTS:-}" ] && cp "$SESSION_DIR"/shots/* "$E2E_SHOTS/" 2>/dev/null
exit $rc
