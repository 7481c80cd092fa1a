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
start_capture_with_toolbox '"Settings"=dword:00000423' '"Angle"=dword:0000001e' '"Length arrow"=dword:0000000e'
s=${QT_SCALE_FACTOR:-1}

# Expand (the button at the right end of the status line), then Figure (the
# fourth tool button) and Arrow 2 (third row of the figure panel).
expand_toolbox
click_in "$TOOLBOX" 15 187
click_in "$TOOLBOX" 52 229
read -r fx fy fw fh < <(frame_geometry "$TOOLBOX")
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
click_in "$TOOLBOX" 65 358 # Undo
ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved after Undo: $(ls "$pics")"
click_in "$TOOLBOX" 90 358 # Redo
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
