#!/usr/bin/env bash
# Sourced by the benchmarks of the tray program: a private desktop that shows
# the benchmark desktop picture, and a settings file with the usual hot keys.

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/desktop.sh"

# tray_desktop WORK SIZE: starts the desktop (exports DISPLAY), shows the
# picture (tiled up to SIZE), and points HOME, XDG_CONFIG_HOME and
# XDG_RUNTIME_DIR into WORK.
tray_desktop() {
  local work=$1 size=$2 bench
  bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tessaly 3.6" "$work/out"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The capture sound plays into a null device instead of failing.
  echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
  if [ -n "${ORVEX_DESKTOP_PNG:-}" ]; then
    cp "$ORVEX_DESKTOP_PNG" "$work/desktop.png"
  else
    bash "$bench/../../shared/bench/make-desktop.sh" "$work/desktop.png" >/dev/null
  fi
  local im=/usr/bin/convert
  [ -x "$im" ] || im=convert
  "$im" -size "$size" tile:"$work/desktop.png" "$work/screen.png"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n'
    printf '"Menu"=dword:037fffff\n"Settings"=dword:00000422\n"Size Undo"=dword:0000000a\n'
    printf '"Name for file"="Screenshot"\n"Path for file"="%s/out/"\n' "$work"
    printf '"HotKey1"="PrintScrn"\n"HotKey2"="PrintScrn"\n"HotKey3"="F"\n"HotKey4"="H"\n"HotKey5"="O"\n"HotKey6"="X"\n'
    printf '"HotFlag1"=dword:00000000\n"HotFlag2"=dword:00000001\n"HotFlag3"=dword:00000002\n'
    printf '"HotFlag4"=dword:00000002\n"HotFlag5"=dword:00000002\n"HotFlag6"=dword:00000002\n'
  } >"$XDG_CONFIG_HOME/Tessaly 3.6/registry.reg"
  ORVEX_SCREEN=${size}x24 start_desktop
  # display exits with 1 after setting the root picture.
  display -window root "$work/screen.png" || true
  sleep 0.5
}

# wait_for_tray: until orvex's icon is docked in icewm's tray (10 s at most).
wait_for_tray() {
  local i
  for i in $(seq 100); do
    if xwininfo -root -tree | awk '/YXTrayEmbedder/ { e = 1; next } e && /\("orvex"/ { f = 1 } /"/ { e = 0 } END { exit !f }'; then
      sleep 0.3 # the hot keys are grabbed by then
      return 0
    fi
    sleep 0.1
  done
  return 1
}
