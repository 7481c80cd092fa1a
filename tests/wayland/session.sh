# A private headless sway session for the Wayland tests (sourced).
#
# start_session brings up, as an unprivileged user when we are root (sway
# will not run as root), a D-Bus session bus, sway on a headless output,
# pipewire and the desktop portals, each with its PID recorded; stop_session
# ends them newest first, by PID.  Everything lives under $SESSION_DIR, which
# the caller creates and removes.
#
# After start_session: WAYLAND_DISPLAY, SWAYSOCK, DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR and HOME are exported for the session's user, and `as_user
# CMD...` runs a command as that user in that environment.  When the session
# cannot come up, start_session returns 1 with the reason in SESSION_ERROR.

SESSION_PIDS=()
SESSION_ERROR=

if [ "$(id -u)" -eq 0 ]; then
  SESSION_UID=65534
  SESSION_GID=65534
  AS_USER=(setpriv --reuid=$SESSION_UID --regid=$SESSION_GID --clear-groups --)
else
  SESSION_UID=$(id -u)
  SESSION_GID=$(id -g)
  AS_USER=()
fi

as_user() {
  local vars=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
              XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland LANG=C.UTF-8)
  # Only what is known: sway, for one, takes an empty SWAYSOCK as its path.
  local v
  for v in WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS TMPDIR; do
    [ -n "${!v:-}" ] && vars+=("$v=${!v}")
  done
  # The marker tells every process of this session apart, also those the
  # bus starts on demand, for stop_session.
  vars+=(ORVEX_TEST_SESSION="$SESSION_DIR" NO_AT_BRIDGE=1 GTK_A11Y=none)
  ${SESSION_EXEC:-} env -i "${vars[@]}" ${SESSION_EXTRA_ENV[@]+"${SESSION_EXTRA_ENV[@]}"} "${AS_USER[@]}" "$@"
}

# session_spawn NAME CMD...: starts a background process of the session.
session_spawn() {
  local name=$1; shift
  # exec: the PID recorded is the program's own, not a shell's around it.
  SESSION_EXEC=exec as_user "$@" >"$SESSION_DIR/log/$name.log" 2>&1 &
  SESSION_PIDS+=($!)
}

session_wait() {
  local limit=$1; shift
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -gt "$end" ] && return 1
    sleep 0.05
  done
}

# Whether the session's user can read FILE (and every folder above it).
user_can_read() {
  "${AS_USER[@]}" test -r "$1"
}

start_session() {
  local w=$SESSION_DIR
  mkdir -p "$w/home" "$w/config" "$w/runtime" "$w/log" "$w/tmp"
  chmod 700 "$w/runtime"
  [ "$(id -u)" -eq 0 ] && chown -R $SESSION_UID:$SESSION_GID "$w"
  chmod 755 "$w"
  export HOME=$w/home XDG_CONFIG_HOME=$w/config XDG_RUNTIME_DIR=$w/runtime
  export TMPDIR=$w/tmp
  SESSION_EXTRA_ENV=()

  local tool
  for tool in sway swaymsg dbus-daemon pipewire; do
    command -v $tool >/dev/null || { SESSION_ERROR="$tool is not installed"; return 1; }
  done
  [ -x /usr/libexec/xdg-desktop-portal ] || { SESSION_ERROR="xdg-desktop-portal is not installed"; return 1; }
  if [ "$(id -u)" -eq 0 ] && ! "${AS_USER[@]}" test -w "$w/tmp"; then
    SESSION_ERROR="user $SESSION_UID cannot write its folders under $w"; return 1
  fi

  # D-Bus first: the portals and the program under test find each other there.
  local bus=$w/runtime/bus
  session_spawn dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus"
  session_wait 5 test -S "$bus" || { SESSION_ERROR="the D-Bus session bus did not start"; return 1; }
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"

  cat > "$w/config/sway.conf" <<CONF
output HEADLESS-1 resolution ${SESSION_SIZE:-1600x900} position 0 0 bg #203040 solid_color
xwayland disable
${SESSION_SWAY_EXTRA:-}
CONF
  SESSION_EXTRA_ENV=(WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
  session_spawn sway sway -c "$w/config/sway.conf"
  SESSION_EXTRA_ENV=()
  local sock
  if ! session_wait 10 sh -c "ls '$w/runtime'/sway-ipc.*.sock"; then
    SESSION_ERROR="sway did not start: $(tail -3 "$w/log/sway.log" | tr '\n' ' ')"; return 1
  fi
  sock=$(ls "$w/runtime"/sway-ipc.*.sock | head -1)
  export SWAYSOCK=$sock
  local display
  display=$(ls "$w/runtime" | grep -E '^wayland-[0-9]+$' | head -1)
  [ -n "$display" ] || { SESSION_ERROR="sway made no Wayland socket"; return 1; }
  export WAYLAND_DISPLAY=$display
  session_wait 5 as_user swaymsg -t get_outputs || { SESSION_ERROR="sway does not answer on its socket"; return 1; }

  # pipewire without the bus address: its real-time module would otherwise
  # wake the portal before the compositor's back end is ready.
  DBUS_SESSION_BUS_ADDRESS= session_spawn pipewire pipewire
  session_wait 5 sh -c "ls '$w/runtime'/pipewire-0" || { SESSION_ERROR="pipewire did not start"; return 1; }

  mkdir -p "$w/config/xdg-desktop-portal-wlr"
  printf '[screencast]\nchooser_type=none\n' > "$w/config/xdg-desktop-portal-wlr/config"
  [ "$(id -u)" -eq 0 ] && chown -R $SESSION_UID:$SESSION_GID "$w/config"
  session_spawn portal-wlr /usr/libexec/xdg-desktop-portal-wlr
  [ -x /usr/libexec/xdg-desktop-portal-gtk ] && session_spawn portal-gtk /usr/libexec/xdg-desktop-portal-gtk
  session_spawn portal /usr/libexec/xdg-desktop-portal
  session_wait 10 as_user dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
      /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
      string:org.freedesktop.portal.Screenshot string:version ||
    { SESSION_ERROR="the Screenshot portal does not answer"; return 1; }
  return 0
}

# PIDs of the processes that carry this session's marker.
session_marked_pids() {
  grep -lszxF "ORVEX_TEST_SESSION=$SESSION_DIR" /proc/[0-9]*/environ 2>/dev/null |
    sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$"
}

stop_session() {
  local i pid n
  for (( i=${#SESSION_PIDS[@]}-1; i>=0; i-- )); do
    pid=${SESSION_PIDS[$i]}
    kill "$pid" 2>/dev/null || continue
    n=0
    while kill -0 "$pid" 2>/dev/null && [ $n -lt 40 ]; do sleep 0.05; n=$((n+1)); done
    kill -9 "$pid" 2>/dev/null
  done
  SESSION_PIDS=()
  # What the bus or sway started on their own (portal helpers, swaybg, the
  # programs under test left behind).
  for pid in $(session_marked_pids); do kill "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in $(session_marked_pids); do kill -9 "$pid" 2>/dev/null; done
  return 0
}
