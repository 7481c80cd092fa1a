# The expanded toolbox on a scaled desktop whose screen is lower than the
# toolbox (QT_SCALE_FACTOR=2 on a 900-pixel-high screen: 450 logical pixels
# against 468): the whole window frame stays inside the work area, its tools
# scroll, and the collapse button at the bottom can still be clicked.
. "$(dirname "$0")/lib.sh"

export QT_SCALE_FACTOR=2
s=2
seed_registry
show_pattern || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
tb=$(toolbox_window)
read -r sw sh < <(screen_size)
wh=$(work_area_height)

client() {
  xwininfo -id "$tb" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
inside_work_area() {
  local fx fy fw fh
  read -r fx fy fw fh < <(frame_geometry "$tb")
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$wh" ]
}

read -r cx cy cw ch < <(client)
xdotool mousemove $((cx + cw - 10 * s)) $((cy + ch - 10 * s)) click 1
wait_for 5 sh -c "[ \$(xwininfo -id $tb | awk '/Height:/ {print \$NF}') -gt $((300 * s)) ]" ||
  fail "the toolbox did not expand"
wait_for 5 inside_work_area || fail "the expanded toolbox leaves the work area: $(frame_geometry "$tb"), work area ${sw}x$wh"
read -r fx fy fw fh < <(frame_geometry "$tb")
shot screen
crop "$E2E_WORK/screen.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/toolbox.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/toolbox.png" "$E2E_SHOTS/toolbox-expanded-low-x$s.png"

# The collapse button, at the right end of the status line, is in reach.
read -r cx cy cw ch < <(client)
xdotool mousemove $((cx + cw - 10 * s)) $((cy + ch - 10 * s)) click 1
wait_for 5 sh -c "[ \$(xwininfo -id $tb | awk '/Height:/ {print \$NF}') -lt $((200 * s)) ]" ||
  fail "the collapse button could not be clicked: $(client)"
