# The zoom window keeps off the taskbar as the toolbox does: opened with its
# toolbox button (twice, the second time watched from before it maps) it
# never carries the "demands attention" state, always carries "skip
# taskbar", and the taskbar shows no button for it.  Then, with a view that
# covers the taskbar, the zoom window and the toolbox taking the focus in
# turn leave the taskbar under the picture.
. "$(dirname "$0")/lib.sh"

start_capture_with_toolbox
read -r sw sh < <(screen_size)
zoom_window() {
  xdotool search --onlyvisible --name '^Zoom$' 2>/dev/null | head -1 | grep .
}
no_zoom_window() { ! zoom_window >/dev/null; }
# The taskbar left of its applets (clock, monitors), where task buttons go.
taskbar_shot() {
  local ax ay aw ah
  read -r ax ay aw ah < <(applet_area)
  shot "$1"
  crop "$E2E_WORK/$1.png" "$ax" "$ah" 0 "$ay" "$E2E_WORK/$1.png"
}
# states WIN: the window's _NET_WM_STATE atoms.
states() { xprop -id "$1" _NET_WM_STATE; }

expand_toolbox
park_pointer 700 600
sleep 0.5
taskbar_shot taskbar-before

click_in "$TOOLBOX" 15 118 # ButZoom
wait_for 5 zoom_window || fail "the zoom button opened no zoom window"
zw=$(zoom_window)
for _ in 1 2 3 4 5; do
  st=$(states "$zw")
  case "$st" in *DEMANDS_ATTENTION*) fail "the zoom window demands attention: $st" ;; esac
  case "$st" in *SKIP_TASKBAR*) ;; *) fail "the zoom window is not kept off the taskbar: $st" ;; esac
  sleep 0.2
done
taskbar_shot taskbar-zoom
n=$(pixels_differ "$E2E_WORK/taskbar-before.png" "$E2E_WORK/taskbar-zoom.png")
[ "$n" = 0 ] || fail "the taskbar changed in $n pixels with the zoom window open (a task button for it?)"

# Closed and opened again, watched from before it maps: not even for a
# moment does it demand attention.
click_in "$TOOLBOX" 15 118
wait_for 5 no_zoom_window || fail "the zoom button did not close the zoom window"
xprop -spy -id "$zw" _NET_WM_STATE >"$E2E_WORK/states.txt" 2>&1 &
spy=$!
sleep 0.3
click_in "$TOOLBOX" 15 118
wait_for 5 zoom_window || fail "the zoom button did not open the zoom window again"
sleep 1
kill "$spy" 2>/dev/null
wait "$spy" 2>/dev/null
grep -q SKIP_TASKBAR "$E2E_WORK/states.txt" || fail "no state seen while the zoom window opened: $(cat "$E2E_WORK/states.txt")"
! grep -q DEMANDS_ATTENTION "$E2E_WORK/states.txt" ||
  fail "the zoom window demanded attention while it opened: $(cat "$E2E_WORK/states.txt")"

# The pointer over it gives it the focus, as before.
read -r zx zy zwid zh < <(client_geometry "$zw")
xdotool mousemove $((zx + zwid / 2)) $((zy + zh / 2))
sleep 0.2
xdotool mousemove $((zx + zwid / 2 + 5)) $((zy + zh / 2 + 5))
wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $zw ]" || fail "the pointer over the zoom window did not activate it"
orvex_running || fail "orvex is not running"

# ---------------------------------------------------------------- covered
# An xterm's button is on the taskbar when the screen is captured and gone
# once it ends: the live taskbar no longer looks like the captured one.
kill "$ORVEX_PID"
wait "$ORVEX_PID" 2>/dev/null
seed_registry
sed -i 's/"Settings"=dword:00000422/"Settings"=dword:00000426/' "$REGISTRY" # with taskbar
xterm -geometry 40x10+900+500 -e sh -c 'exec sleep 600' 2>/dev/null &
xterm_pid=$!
xdotool search --sync --pid "$xterm_pid" >/dev/null
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer
sleep 0.5
taskbar_shot covered-before
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
TOOLBOX=$(toolbox_window)
kill "$xterm_pid"
wait "$xterm_pid" 2>/dev/null
expand_toolbox
click_in "$TOOLBOX" 15 118
wait_for 5 zoom_window || fail "the zoom button opened no zoom window over a covering view"
zw=$(zoom_window)
read -r zx zy zwid zh < <(client_geometry "$zw")
xdotool mousemove $((zx + zwid / 2)) $((zy + zh / 2))
sleep 0.2
xdotool mousemove $((zx + zwid / 2 + 5)) $((zy + zh / 2 + 5))
wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $zw ]" || fail "the zoom window did not get the focus"
for who in zoom toolbox; do
  [ "$who" = toolbox ] && { xdotool windowactivate --sync "$TOOLBOX"; park_pointer; }
  sleep 0.7
  taskbar_shot "covered-$who"
  n=$(pixels_differ "$E2E_WORK/covered-before.png" "$E2E_WORK/covered-$who.png")
  [ "$n" = 0 ] || fail "with the $who focused the live taskbar shows over the picture ($n pixels)"
done
orvex_running || fail "orvex is not running"
