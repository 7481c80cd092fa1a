#!/usr/bin/env bash
# with-desktop.sh SCRIPT: runs one end-to-end test script on its own private
# desktop, with a fresh home and configuration folder.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/desktop.sh"
work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime E2E_WORK=$work
mkdir -p "$HOME/Pictures" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No sound card: a null ALSA device lets the capture sound "play".
echo 'pcm.!default { type null }' > "$HOME/.asoundrc"
start_desktop
case "$1" in *.sh) bash "$1" ;; *) "$1" ;; esac
rc=$?
pkill -P $$ 2>/dev/null
stop_desktop
if [ $rc -ne 0 ] && [ -d "$work" ]; then
  echo "(kept $work for inspection)"
else
  rm -rf "$work"
fi
exit $rc
