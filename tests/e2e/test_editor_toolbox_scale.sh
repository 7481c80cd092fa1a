# The expanded toolbox on a scaled desktop whose screen is lower than the
# toolbox (QT_SCALE_FACTOR=2 on a 900-pixel-high screen: 450 logical pixels
# against 468): the whole window frame stays inside the work area, its tools
# scroll, and the collapse button at the bottom can still be clicked.
. "$(dirname "$0")/lib.sh"

export QT_SCALE_FACTOR=2
s=2
start_capture_with_toolbox
read -r sw sh < <(screen_size)
wh=$(work_area_height)

inside_work_area() {
  local fx fy fw fh
  read -r fx fy fw fh < <(frame_geometry "$TOOLBOX")
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$wh" ]
}

expand_toolbox
wait_for 5 inside_work_area || fail "the expanded toolbox leaves the work area: $(frame_geometry "$TOOLBOX"), work area ${sw}x$wh"
read -r fx fy fw fh < <(frame_geometry "$TOOLBOX")
shot screen
crop "$E2E_WORK/screen.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/toolbox.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/toolbox.png" "$E2E_SHOTS/toolbox-expanded-low-x$s.png"

# The collapse button, at the right end of the status line, is in reach.
click_expand_button
wait_for 5 toolbox_lower_than 200 || fail "the collapse button could not be clicked: $(client_geometry "$TOOLBOX")"
