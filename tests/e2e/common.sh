# The helpers both desktops' end-to-end scripts share (sourced by
# tests/e2e/lib.sh and tests/wayland/lib.sh): the settings file, starting
# the program and waiting for what it does.

REGISTRY="$XDG_CONFIG_HOME/Tessaly 3.6/registry.reg"
ORVEX_PIDS=()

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
