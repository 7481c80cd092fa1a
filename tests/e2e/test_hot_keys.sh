# Global hot keys: Print opens the capture view and a second Print while it
# is shown captures nothing; Ctrl+U closes the view; a second instance run as
# /c/s/x captures, saves and ends while the first keeps its keys; Alt+Print
# captures the active window, Ctrl+F sends the stored part to a file and
# Ctrl+X exits writing the settings.
. "$(dirname "$0")/lib.sh"

# Quick saving on, so that no option dialog comes before Ctrl+F's file.
seed_registry '"Left point"=dword:000000c8' '"Top point"=dword:00000064' \
              '"Right point"=dword:00000208' '"Bottom point"=dword:00000154'
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:00000423/' "$REGISTRY"
show_pattern || fail "the root window does not show the pattern"
read -r sw sh < <(screen_size)
wh=$(work_area_height)
pics=$HOME/Pictures
orvex_start
first=$ORVEX_PID
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer

# work_area_outside FILE "X Y W H"...: the work area on the screen equals the
# picture except in the given rectangles.
work_area_outside() {
  local ref=$1; shift
  shot now
  crop "$E2E_WORK/now.png" "$sw" "$wh" 0 0 "$E2E_WORK/now.png"
  blank "$E2E_WORK/now.png" "$E2E_WORK/now.png" "$@"
  blank "$ref" "$E2E_WORK/ref.png" "$@"
  n=$(pixels_differ "$E2E_WORK/now.png" "$E2E_WORK/ref.png")
  [ "$n" = 0 ]
}

# ---------------------------------------------------------------- Print, twice
xdotool key Print
wait_for 5 view_geometry || fail "Print showed no capture view"
wait_for 5 toolbox_window || fail "Print showed no editor toolbox"
[ "$(view_geometry)" = "0 0 $sw $wh" ] || fail "view geometry $(view_geometry)"
work_area_outside "$E2E_WORK/pattern-work.png" "$(frame_geometry "$(toolbox_window)")" ||
  fail "the view differs from the screen in $n pixels"
views=$(xdotool search --onlyvisible --classname orvex | wc -l)

# Select a part: the frame and the toolbox's size text show it.  A second
# capture would start over with the whole picture and its size.
xdotool mousemove 300 200 mousedown 1 mousemove 350 250 sleep 0.1 mousemove 400 300 sleep 0.1 \
        mousemove 500 400 sleep 0.2 mouseup 1
sleep 0.5
applets=$(applet_area)
shot selected
[ "$(pixel_at "$E2E_WORK/selected.png" 300 300)" = "255,0,0" ] || fail "dragging on the view drew no selection frame"
xdotool key Print
sleep 1
shot after-print
blank "$E2E_WORK/selected.png" "$E2E_WORK/selected.png" "$applets"
blank "$E2E_WORK/after-print.png" "$E2E_WORK/after-print.png" "$applets"
n=$(pixels_differ "$E2E_WORK/selected.png" "$E2E_WORK/after-print.png")
[ "$n" = 0 ] || fail "the second Print changed the screen in $n pixels"
[ "$(xdotool search --onlyvisible --classname orvex | wc -l)" = "$views" ] || fail "the second Print opened windows"

# ---------------------------------------------------------------- Ctrl+U
ctrl_key u
wait_for 5 no_view || fail "Ctrl+U did not close the capture view"
wait_for 5 no_toolbox || fail "Ctrl+U did not hide the toolbox"

# ---------------------------------------------------------------- second instance
timeout 30 "$ORVEX_BIN" /c/s/x >>"$E2E_WORK/orvex.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the second instance with /c/s/x ended with $rc"
[ -f "$pics/Screenshot.bmp" ] || fail "the second instance wrote no Screenshot.bmp"
n=$(pixels_differ "$pics/Screenshot.bmp" "$E2E_WORK/pattern-work.png")
[ "$n" = 0 ] || fail "the second instance's picture differs from the screen in $n pixels"
orvex_running "$first" || fail "the first instance ended with the second"
xdotool key Print
wait_for 5 view_geometry || fail "after the second instance ended, Print no longer works in the first"
ctrl_key u
wait_for 5 no_view || fail "Ctrl+U did not close the capture view"

# ---------------------------------------------------------------- Alt+Print
xterm -geometry 40x10+200+150 -e sh -c 'exec sleep 600' &
xterm_pid=$!
trap 'kill $xterm_pid 2>/dev/null; cleanup_orvex' EXIT
xid=$(xdotool search --sync --pid "$xterm_pid" | head -1)
xdotool windowactivate --sync "$xid"
sleep 0.3
read -r fx fy fw fh < <(frame_geometry "$xid")
xdotool key alt+Print
wait_for 5 view_geometry || fail "Alt+Print showed no capture view"
sleep 0.3
no_toolbox || fail "Alt+Print showed the editor toolbox"
shot alt-print
X=$(((sw - (fw + 1)) / 2))
Y=$(((wh - (fh + 1)) / 2))
[ "$(pixel_at "$E2E_WORK/alt-print.png" $((X - 2)) $((Y + fh / 2)))" = "192,192,192" ] &&
  [ "$(pixel_at "$E2E_WORK/alt-print.png" "$X" $((Y + fh / 2)))" = "255,0,0" ] ||
  fail "the xterm's picture (${fw}x${fh}) is not centred at $X,$Y"
ctrl_key u
wait_for 5 no_view || fail "Ctrl+U did not close the window view"
kill "$xterm_pid"
sleep 0.5

# ---------------------------------------------------------------- Ctrl+F, Ctrl+X
xdotool key ctrl+f
wait_for 10 test -s "$pics/Screenshot1.bmp" || fail "Ctrl+F wrote no Screenshot1.bmp ($(ls "$pics"))"
sleep 0.5
crop "$E2E_WORK/pattern.png" 320 240 200 100 "$E2E_WORK/part.png"
[ "$(identify -format '%wx%h' "$pics/Screenshot1.bmp")" = 320x240 ] || fail "Ctrl+F wrote $(identify -format '%wx%h' "$pics/Screenshot1.bmp")"
n=$(pixels_differ "$pics/Screenshot1.bmp" "$E2E_WORK/part.png")
[ "$n" = 0 ] || fail "Ctrl+F's picture differs from the part in $n pixels"
: >"$REGISTRY"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $first" || fail "Ctrl+X did not end the program"
grep -qxF '"Settings"=dword:00000423' "$REGISTRY" || fail "Exit did not write the settings"
echo "hot keys: ok"
