# Draws an Arrow 2 on a desktop capture through the toolbox, undoes and redoes
# it, and checks the quick-saved pictures: before the redo the pattern is
# untouched, after it the shaft, the tip, both barb ends (x - 12, y -/+ 6 for
# the default 30 degrees and 14 pixels) and the filled head are black while
# points just beside them keep the pattern.  Also keeps a picture of the
# expanded toolbox to look at (see E2E_SHOTS below); with QT_SCALE_FACTOR=2
# only that picture is taken.
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/; the arrow head at
# 30 degrees and 14 pixels.
seed_registry '"Settings"=dword:00000423' '"Angle"=dword:0000001e' '"Length arrow"=dword:0000000e'
show_pattern || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
tb=$(toolbox_window)
s=${QT_SCALE_FACTOR:-1}

client() {
  xwininfo -id "$tb" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# click_at X Y: a click at toolbox client coordinates given at 96 PPI.
click_at() {
  local cx cy cw ch
  read -r cx cy cw ch < <(client)
  xdotool mousemove $((cx + $1 * s)) $((cy + $2 * s)) click 1
  sleep 0.3
}

# Expand (the button at the right end of the status line), then Figure (the
# fourth tool button) and Arrow 2 (third row of the figure panel).
read -r cx cy cw ch < <(client)
xdotool mousemove $((cx + cw - 10 * s)) $((cy + ch - 10 * s)) click 1
wait_for 5 sh -c "[ \$(xwininfo -id $tb | awk '/Height:/ {print \$NF}') -gt $((300 * s)) ]" ||
  fail "the toolbox did not expand"
click_at 15 187
click_at 52 229
read -r fx fy fw fh < <(frame_geometry "$tb")
shot screen
crop "$E2E_WORK/screen.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/toolbox.png"
# E2E_SHOTS=DIR keeps the picture of the toolbox for a person to look at.
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/toolbox.png" "$E2E_SHOTS/toolbox-x$s.png"
[ "$s" = 1 ] || exit 0

x0=300 x1=500 y=400
xdotool mousemove $x0 $y mousedown 1
for x in 340 380 420 460 $x1; do xdotool mousemove $x $y; sleep 0.05; done
xdotool mouseup 1
sleep 0.3

pics=$HOME/Pictures
click_at 65 358 # Undo
ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved after Undo: $(ls "$pics")"
click_at 90 358 # Redo
ctrl_key s
wait_for 5 sh -c "ls '$pics' | grep -v '^Screenshot.bmp$' | grep -q bmp" || fail "no picture saved after Redo"
after="$pics/$(ls "$pics" | grep -v '^Screenshot.bmp$' | grep bmp | head -1)"
undone="$pics/Screenshot.bmp"

pattern="$E2E_WORK/pattern-work.png"
for p in "400 $y" "$x1 $y" "$((x1 - 12)) $((y - 6))" "$((x1 - 12)) $((y + 6))" "$((x1 - 5)) $y"; do
  read -r px py <<<"$p"
  [ "$(pixel_at "$undone" "$px" "$py")" = "$(pixel_at "$pattern" "$px" "$py")" ] ||
    fail "after Undo ($px, $py) is $(pixel_at "$undone" "$px" "$py"), not the pattern"
  [ "$(pixel_at "$after" "$px" "$py")" = "0,0,0" ] ||
    fail "after Redo ($px, $py) is $(pixel_at "$after" "$px" "$py"), not the pen's black"
done
for p in "400 $((y - 3))" "$((x1 - 12)) $((y - 9))" "$((x1 + 3)) $y" "$((x0 - 3)) $y"; do
  read -r px py <<<"$p"
  [ "$(pixel_at "$after" "$px" "$py")" = "$(pixel_at "$pattern" "$px" "$py")" ] ||
    fail "after Redo ($px, $py) beside the arrow changed"
done
n=$(pixels_differ "$undone" "$pattern")
[ "$n" = 0 ] || fail "after Undo the saved picture differs from the screen in $n pixels"
