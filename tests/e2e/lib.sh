# Helpers for end-to-end scripts (sourced).  Each script runs on its own
# private desktop (with-desktop.sh) with a fresh HOME and XDG_CONFIG_HOME.
set -u

. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fail() {
  echo "FAIL: $*" >&2
  import -window root "$E2E_WORK/failure.png" 2>/dev/null && echo "(screenshot: $E2E_WORK/failure.png)" >&2
  exit 1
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

# Window id of orvex's visible message box (caption "Tessaly").  The tray
# icon's window bears the same name but is only icon-sized.
message_box_window() {
  local id
  for id in $(xdotool search --onlyvisible --classname orvex 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Tessaly" ] || continue
    xwininfo -id "$id" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} /Override Redirect State: yes/ {o=1}
                             END {exit !(w > 100 && h < 400 && !o)}' &&
      { echo "$id"; return 0; }
  done
  return 1
}

no_message_box() { ! message_box_window >/dev/null; }

# The popup menu orvex shows: the visible orvex window that has no title and
# is taller than 150 pixels. Prints "X Y W H" once the menu has stopped
# moving (a busy machine may show it before it has its final place).
popup_menu_geometry() {
  local a b
  a=$(any_popup_menu_geometry) || return 1
  sleep 0.15
  b=$(any_popup_menu_geometry) || return 1
  [ "$a" = "$b" ] && echo "$b"
}

any_popup_menu_geometry() {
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

# ---------------------------------------------------------------- pictures
# ImageMagick's own convert (a stand-in of that name may come first on PATH).
IM_CONVERT=/usr/bin/convert
[ -x "$IM_CONVERT" ] || IM_CONVERT=convert

# pixels_differ A B: how many pixels of two equally sized pictures differ
# (colour only: a PNG's transparent colour still counts as that colour).
pixels_differ() {
  local n
  n=$(compare -metric AE -alpha off "$1" "$2" null: 2>&1)
  case "$n" in ''|*[!0-9]*) echo "compare failed: $n" >&2; echo 999999999 ;; *) echo "$n" ;; esac
}

# crop IN W H X Y OUT
crop() {
  "$IM_CONVERT" "$1" -crop "${2}x${3}+${4}+${5}" +repage "$6"
}

# blank IN OUT "X Y W H"...: paints the given rectangles black, so that a
# comparison leaves them out.
blank() {
  local in=$1 out=$2 r x y w h; shift 2
  local args=()
  for r in "$@"; do
    read -r x y w h <<<"$r"
    args+=(-draw "rectangle $x,$y,$((x + w - 1)),$((y + h - 1))")
  done
  "$IM_CONVERT" "$in" -fill black "${args[@]}" "$out"
}

# pixel_at FILE X Y: "r,g,b" of one pixel.
pixel_at() {
  "$IM_CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# ---------------------------------------------------------------- the desktop
screen_size() {
  xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }'
}

# Height of the work area (the screen above icewm's taskbar).
work_area_height() {
  xprop -root _NET_WORKAREA | awk -F'[=,]' '{ gsub(/ /, ""); print $5; exit }'
}

# The part of the taskbar whose applets (clock, CPU, memory, network) change
# by themselves, as "X Y W H": from the leftmost applet to the screen's right
# edge, over the taskbar's height.
applet_area() {
  local sw sh wh
  read -r sw sh < <(screen_size)
  wh=$(work_area_height)
  xwininfo -root -tree | awk -v sw="$sw" -v sh="$sh" -v wh="$wh" '
    /"(Clock|CPU[^"]*|MEM|NET[^"]*|APM|Mailbox)":/ {
      for (i = 1; i <= NF; i++) if ($i ~ /^\+-?[0-9]+\+-?[0-9]+$/) { split($i, p, "+"); x = p[2] }
      if (min == "" || x < min) min = x
    }
    END { if (min == "") min = sw; print min, wh, sw - min, sh - wh }'
}

# A random pattern of the screen's size as the root window's picture, so that
# any shift, crop or colour change of a copy shows.  Leaves it in
# $E2E_WORK/pattern.png.
show_pattern() {
  local sw sh
  read -r sw sh < <(screen_size)
  "$IM_CONVERT" -size "${sw}x${sh}" -seed "${1:-7}" xc: +noise Random -alpha off -depth 8 "$E2E_WORK/pattern.png"
  display -window root "$E2E_WORK/pattern.png"
  crop "$E2E_WORK/pattern.png" "$sw" "$(work_area_height)" 0 0 "$E2E_WORK/pattern-work.png"
  wait_for 10 work_area_shows "$E2E_WORK/pattern-work.png"
}

# work_area_shows FILE: the screen above the taskbar equals the picture.
work_area_shows() {
  local sw sh
  read -r sw sh < <(screen_size)
  shot _work-area && crop "$E2E_WORK/_work-area.png" "$sw" "$(work_area_height)" 0 0 "$E2E_WORK/_work-area.png" &&
    [ "$(pixels_differ "$E2E_WORK/_work-area.png" "$1")" = 0 ]
}

# The window manager's frame around a client window, as "X Y W H".
frame_geometry() {
  local l r t b x y w h
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F'= ' '{ gsub(/,/, ""); print $2 }')
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                              /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}

# ---------------------------------------------------------------- orvex's windows
# The capture view: the visible main window (titled "Tessaly", larger than the
# tray icon).  Prints "X Y W H".
view_geometry() {
  local id g
  for id in $(xdotool search --onlyvisible --classname orvex 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Tessaly" ] || continue
    # (Popup menus bear the same name but bypass the window manager.)
    g=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                  /Width:/ {w=$NF} /Height:/ {h=$NF} /Override Redirect State: yes/ {o=1}
                                  END {if (w > 100 && !o) print x, y, w, h}')
    [ -n "$g" ] && { echo "$g"; return 0; }
  done
  return 1
}

no_view() { ! view_geometry >/dev/null; }

# Window id of the visible editor toolbox.
toolbox_window() {
  xdotool search --onlyvisible --name '^Screen Editor' 2>/dev/null | head -1 | grep .
}

no_toolbox() { ! toolbox_window >/dev/null; }

# Window id of the visible Hunter (its title changes while hunting);
# title_is TEXT: the Hunter in $HUNTER is titled exactly TEXT.
hunter_window() {
  local id
  for id in $(xdotool search --onlyvisible --classname orvex 2>/dev/null); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in Hunter*) echo "$id"; return 0 ;; esac
  done
  return 1
}
title_is() { [ "$(xdotool getwindowname "$HUNTER" 2>/dev/null)" = "$1" ]; }

# stand_in_mail_client COMMANDS: an xdg-email first on PATH that runs the
# shell COMMANDS with the program's arguments, in place of a mail program.
stand_in_mail_client() {
  mkdir -p "$E2E_WORK/bin"
  printf '#!/bin/sh\n%s\n' "$1" > "$E2E_WORK/bin/xdg-email"
  chmod +x "$E2E_WORK/bin/xdg-email"
  export PATH="$E2E_WORK/bin:$PATH"
}

# tray_menu_choose N: opens the general menu with a right click on the tray
# icon and runs its Nth item (1 = "Capture Desktop") from the keyboard.
tray_menu_choose() {
  local tx ty
  read -r tx ty < <(tray_icon_centre) || fail "no tray icon"
  xdotool mousemove "$tx" "$ty" click 3
  wait_for 5 popup_menu_geometry || fail "right click on the tray icon opened no menu"
  menu_choose "$1"
}

# menu_choose N: runs the Nth enabled item of the open popup menu.
menu_choose() {
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
  wait_for 5 no_popup_menu || fail "the menu stays open"
}

no_popup_menu() { ! any_popup_menu_geometry >/dev/null; }

# Parks the pointer where it starts no hover effect of its own.
park_pointer() {
  xdotool mousemove "${1:-700}" "${2:-300}"
}

# ctrl_key KEY: Ctrl+KEY for the program's own shortcuts, which act when the
# key is released.  `xdotool key ctrl+KEY` lets Ctrl go before KEY, so the
# release would arrive without Ctrl; a person lets go of KEY first.
ctrl_key() {
  xdotool keydown ctrl key "$1" keyup ctrl
}

# press KEY...: a person's typing: the keys go down, stay a moment and come
# up in reverse order, then a pause of PRESS_SETTLE seconds (0.08) for what
# the key does.
press() {
  xdotool keydown "$@"
  sleep 0.08
  local i
  for ((i = $#; i >= 1; i--)); do xdotool keyup "${!i}"; done
  sleep "${PRESS_SETTLE:-0.08}"
}

# ---------------------------------------------------------------- the editor
# client_geometry WIN: "X Y W H" of a window's client area, by window id.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# click_in WIN X Y: a click at client coordinates of WIN given at 96 PPI;
# the program's widgets grow with QT_SCALE_FACTOR, so the point does too.
click_in() {
  local s=${QT_SCALE_FACTOR:-1} cx cy cw ch
  read -r cx cy cw ch < <(client_geometry "$1")
  xdotool mousemove $((cx + $2 * s)) $((cy + $3 * s)) click 1
  sleep 0.3
}

# start_capture_with_toolbox [REGISTRY LINES...]: a settings file with the
# extra lines, the pattern on the root window, orvex started and "Capture
# Desktop" run from the tray menu; the toolbox's window id is left in
# $TOOLBOX.
start_capture_with_toolbox() {
  seed_registry "$@"
  show_pattern || fail "the root window does not show the pattern"
  capture_with_toolbox
}

# capture_with_toolbox: orvex started on the desktop as it is and "Capture
# Desktop" run from the tray menu; the toolbox's window id in $TOOLBOX.
capture_with_toolbox() {
  orvex_start
  wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
  tray_menu_choose 1
  wait_for 5 view_geometry || fail "Capture Desktop showed no view"
  wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
  TOOLBOX=$(toolbox_window)
}

# click_expand_button: the button at the right end of the toolbox's status
# line, which expands the toolbox and collapses it again.
click_expand_button() {
  local s=${QT_SCALE_FACTOR:-1} cx cy cw ch
  read -r cx cy cw ch < <(client_geometry "$TOOLBOX")
  xdotool mousemove $((cx + cw - 10 * s)) $((cy + ch - 10 * s)) click 1
}

# toolbox_taller_than UNITS, toolbox_lower_than UNITS: the toolbox's client
# height against UNITS at 96 PPI.
toolbox_height() { xwininfo -id "$TOOLBOX" | awk '/Height:/ {print $NF}'; }
toolbox_taller_than() { local h; h=$(toolbox_height) && [ -n "$h" ] && [ "$h" -gt $(($1 * ${QT_SCALE_FACTOR:-1})) ]; }
toolbox_lower_than() { local h; h=$(toolbox_height) && [ -n "$h" ] && [ "$h" -lt $(($1 * ${QT_SCALE_FACTOR:-1})) ]; }

# expand_toolbox: shows the tool panels below the buttons.
expand_toolbox() {
  click_expand_button
  wait_for 5 toolbox_taller_than 300 || fail "the toolbox did not expand"
}
