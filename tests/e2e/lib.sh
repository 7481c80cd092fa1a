# Helpers for end-to-end scripts (sourced).  Each script runs on its own
# private desktop (with-desktop.sh) with a fresh HOME and XDG_CONFIG_HOME.
set -u

REGISTRY="$XDG_CONFIG_HOME/Tessaly 3.6/registry.reg"
ORVEX_PIDS=()

fail() {
  echo "FAIL: $*" >&2
  import -window root "$E2E_WORK/failure.png" 2>/dev/null && echo "(screenshot: $E2E_WORK/failure.png)" >&2
  exit 1
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local limit=$1; shift
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -gt "$end" ] && return 1
    sleep 0.1
  done
}

# A settings file like the one the first Exit writes, so that start-up shows
# no first-run message.  Extra lines ("Name"=...) are added at the end.
seed_registry() {
  mkdir -p "$(dirname "$REGISTRY")"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n'
    printf '"Menu"=dword:037fffff\n"Settings"=dword:00000422\n"Size Undo"=dword:0000000a\n'
    printf '"Color rectangle"=dword:000000ff\n"Color background"=dword:00c0c0c0\n"Size of rectangle"=dword:00000001\n'
    printf '"Compress"=dword:00000064\n"Compress Png"=dword:00000009\n"Name for file"="Screenshot"\n'
    printf '"HotKey1"="PrintScrn"\n"HotKey2"="PrintScrn"\n"HotKey3"="F"\n"HotKey4"="H"\n"HotKey5"="O"\n"HotKey6"="X"\n'
    printf '"HotFlag1"=dword:00000000\n"HotFlag2"=dword:00000001\n"HotFlag3"=dword:00000002\n'
    printf '"HotFlag4"=dword:00000002\n"HotFlag5"=dword:00000002\n"HotFlag6"=dword:00000002\n'
    printf '%s\n' "$@"
  } > "$REGISTRY"
}

orvex_start() {
  "$ORVEX_BIN" "$@" >>"$E2E_WORK/orvex.log" 2>&1 &
  ORVEX_PID=$!
  ORVEX_PIDS+=("$ORVEX_PID")
}

orvex_running() {
  kill -0 "${1:-$ORVEX_PID}" 2>/dev/null
}

cleanup_orvex() {
  local p
  for p in "${ORVEX_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  return 0
}
trap cleanup_orvex EXIT

# Window id of orvex's icon inside icewm's tray.
tray_icon_window() {
  xwininfo -root -tree | awk '/YXTrayEmbedder/ { e = 1; next } e && /\("orvex"/ { print $1; exit } /"/ { e = 0 }'
}

# Centre of the tray icon, as "X Y".
tray_icon_centre() {
  local w; w=$(tray_icon_window)
  [ -n "$w" ] || return 1
  xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x + int(w/2), y + int(h/2)}'
}

# Geometry "X Y W H" of a visible window of orvex whose title is exactly $1.
window_geometry() {
  local id
  for id in $(xdotool search --onlyvisible --classname orvex 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
      return 0
    fi
  done
  return 1
}

# The popup menu orvex shows: the visible orvex window that has no title and
# is taller than 150 pixels. Prints "X Y W H".
popup_menu_geometry() {
  local id g
  for id in $(xdotool search --onlyvisible --classname orvex 2>/dev/null); do
    g=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                  /Width:/ {w=$NF} /Height:/ {h=$NF} /Override Redirect State: yes/ {o=1}
                                  END {if (o && h > 150) print x, y, w, h}')
    [ -n "$g" ] && { echo "$g"; return 0; }
  done
  return 1
}

shot() {
  import -window root "$E2E_WORK/$1.png"
}
