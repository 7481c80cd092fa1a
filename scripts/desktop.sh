#!/usr/bin/env bash
# Sourced: starts a private Xvfb display with the icewm window manager (which
# has a system tray) and exports DISPLAY.  stop_desktop ends both.
# ORVEX_SCREEN overrides the screen size (default 1600x900x24).

start_desktop() {
  # Xvfb picks a free display number itself and tells it through -displayfd,
  # so that desktops started side by side never share a server.
  local numfile n
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${ORVEX_SCREEN:-1600x900x24}" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  ORVEX_XVFB_PID=$!
  for _ in $(seq 1 200); do
    [ -s "$numfile" ] && break
    sleep 0.05
  done
  n=$(tr -dc '0-9' < "$numfile")
  rm -f "$numfile"
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  icewm >/dev/null 2>&1 &
  ORVEX_WM_PID=$!
  # icewm owns the tray selection once it is up.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  sleep 0.5
}

stop_desktop() {
  [ -n "${ORVEX_WM_PID:-}" ] && kill "$ORVEX_WM_PID" 2>/dev/null || true
  [ -n "${ORVEX_XVFB_PID:-}" ] && kill "$ORVEX_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
