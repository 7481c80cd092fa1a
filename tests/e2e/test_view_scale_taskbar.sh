# The desktop view "with taskbar": the view covers the whole screen, the
# taskbar included, for as long as it is shown, even while the toolbox has
# the focus (the live taskbar must not come back over the picture).  The same
# at a scaled desktop (QT_SCALE_FACTOR=2, and Xft.dpi 144): one picture pixel
# per screen pixel, and a dragged selection frame sits on the screen pixels
# the pointer went over.  Also: "Send to file" from the tray menu takes the
# window that was active before the menu opened.
. "$(dirname "$0")/lib.sh"

read -r sw sh < <(screen_size)

# One run: start orvex with the given environment, capture the desktop with
# an xterm on the screen (its button is on the taskbar), then close the xterm
# and activate the toolbox: the screen must still show the capture.
check_view() {
  local label=$1; shift
  seed_registry
  sed -i 's/"Settings"=dword:00000422/"Settings"=dword:00000426/' "$REGISTRY" # with taskbar
  show_pattern || fail "$label: the root window does not show the pattern"
  xterm -geometry 40x10+900+500 -bg '#203040' -fg white -e sh -c 'exec sleep 600' &
  local xterm_pid=$!
  xdotool search --sync --pid "$xterm_pid" >/dev/null
  env "$@" "$ORVEX_BIN" >>"$E2E_WORK/orvex.log" 2>&1 &
  ORVEX_PID=$!
  ORVEX_PIDS+=("$ORVEX_PID")
  wait_for 10 tray_icon_centre || fail "$label: the icon is not docked in the tray"
  park_pointer
  sleep 0.5
  shot "$label-before"
  local applets; applets=$(applet_area)
  tray_menu_choose 1
  wait_for 5 view_geometry || fail "$label: Capture Desktop showed no view"
  wait_for 5 toolbox_window || fail "$label: the editor toolbox is not shown"
  wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $(toolbox_window) ]" ||
    fail "$label: the toolbox did not get the focus"
  kill "$xterm_pid"
  wait "$xterm_pid" 2>/dev/null
  xdotool windowactivate --sync "$(toolbox_window)"
  park_pointer
  sleep 1
  [ "$(view_geometry)" = "0 0 $sw $sh" ] || fail "$label: view geometry $(view_geometry), expected 0 0 $sw $sh"
  shot "$label-view"
  local toolbox; toolbox=$(frame_geometry "$(toolbox_window)")
  blank "$E2E_WORK/$label-before.png" "$E2E_WORK/$label-expected.png" "$toolbox" "$applets"
  blank "$E2E_WORK/$label-view.png" "$E2E_WORK/$label-shown.png" "$toolbox" "$applets"
  local n; n=$(pixels_differ "$E2E_WORK/$label-expected.png" "$E2E_WORK/$label-shown.png")
  [ "$n" = 0 ] || fail "$label: the view differs from the captured screen in $n pixels (taskbar on top, or not 1:1)"

  # A drag from 300,300 to 500,400 (clear of the toolbox) frames exactly
  # those screen pixels.
  xdotool mousemove 300 300 mousedown 1 mousemove 400 350 mousemove 500 400 mouseup 1
  sleep 0.5
  shot "$label-frame"
  local p px py
  for p in "300 350" "500 350" "400 300" "400 400"; do
    read -r px py <<<"$p"
    [ "$(pixel_at "$E2E_WORK/$label-frame.png" "$px" "$py")" = "255,0,0" ] ||
      fail "$label: no selection frame at $px,$py"
  done
  for p in "301 350" "499 350" "400 301" "400 399"; do
    read -r px py <<<"$p"
    [ "$(pixel_at "$E2E_WORK/$label-frame.png" "$px" "$py")" != "255,0,0" ] || fail "$label: frame inside at $px,$py"
  done

  xdotool mousemove 600 400 click 3
  wait_for 5 popup_menu_geometry || fail "$label: right click on the view opened no menu"
  menu_choose 1
  wait_for 5 no_view || fail "$label: Undo capture left the view on the screen"
  kill "$ORVEX_PID"
  wait "$ORVEX_PID" 2>/dev/null
}

# "Send to file" from the tray menu with "active window" on writes the window
# that was active before the menu opened (not the desktop).
check_tray_send() {
  local pics=$E2E_WORK/pics
  mkdir -p "$pics"
  seed_registry "\"Path for file\"=\"$pics/\""
  sed -i 's/"Settings"=dword:00000422/"Settings"=dword:00000463/' "$REGISTRY" # quick saving, active window
  show_pattern || fail "tray send: the root window does not show the pattern"
  xterm -geometry 40x10+500+300 -bg '#203040' -fg white -e sh -c 'exec sleep 600' &
  local xterm_pid=$!
  local xid; xid=$(xdotool search --sync --pid "$xterm_pid" | head -1)
  orvex_start
  wait_for 10 tray_icon_centre || fail "tray send: the icon is not docked in the tray"
  xdotool windowactivate --sync "$xid"
  park_pointer 1000 700
  sleep 0.5
  local frame; frame=$(frame_geometry "$xid")
  shot send-before
  tray_menu_choose 4
  wait_for 10 test -s "$pics/Screenshot.bmp" || fail "tray send: no file written ($(ls "$pics"))"
  sleep 0.5
  local fx fy fw fh
  read -r fx fy fw fh <<<"$frame"
  [ "$(identify -format '%wx%h' "$pics/Screenshot.bmp")" = "${fw}x${fh}" ] ||
    fail "tray send wrote $(identify -format '%wx%h' "$pics/Screenshot.bmp"), expected the xterm's ${fw}x${fh}"
  crop "$E2E_WORK/send-before.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/send-expected.png"
  local n; n=$(pixels_differ "$pics/Screenshot.bmp" "$E2E_WORK/send-expected.png")
  [ "$n" = 0 ] || fail "tray send: the file differs from the xterm in $n pixels"
  kill "$xterm_pid" "$ORVEX_PID"
  wait "$xterm_pid" "$ORVEX_PID" 2>/dev/null
}

check_tray_send
check_view plain QT_SCALE_FACTOR=1
check_view scaled QT_SCALE_FACTOR=2
echo 'Xft.dpi: 144' | xrdb -merge
check_view dpi144 ORVEX_E2E=1
echo "view, taskbar and scale: ok"
