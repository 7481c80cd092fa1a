# Writes "Hi" on a desktop capture with the Text tool: a click on the tool
# button, a click on the view, the letters and Enter typed key by key.  The
# quick-saved picture must differ from the screen only in the text's box:
# its frame's corner one pixel up and left of the box, which opens at the
# click's x and a quarter of the pointer's height (32 / 4) above its y.
# E2E_SHOTS=DIR keeps a screenshot taken while the box is open.
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/; the text field 150
# wide, the text's back colour white (missing values would read as 0).
start_capture_with_toolbox '"Settings"=dword:00000423' '"Width text"=dword:00000096' '"Color fon"=dword:00ffffff'
s=${QT_SCALE_FACTOR:-1}

# Expand (the button at the right end of the status line), then Text (the
# seventh tool button).
expand_toolbox
click_in "$TOOLBOX" 15 256

x=300 y=400
xdotool mousemove $x $y mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.5
press shift h
press i
sleep 0.3
shot typing
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/typing.png" "$E2E_SHOTS/text-box-x$s.png"
press Return
sleep 0.5

pics=$HOME/Pictures
ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
saved="$pics/Screenshot.bmp"
pattern="$E2E_WORK/pattern-work.png"

"$IM_CONVERT" "$saved" "$pattern" -compose difference -composite -threshold 0 "$E2E_WORK/diff.png"
box=$("$IM_CONVERT" "$E2E_WORK/diff.png" -format '%@' info:)
read -r bw bh bx by <<<"$(echo "$box" | tr 'x+' '  ')"
[ "$bw" -gt 10 ] || fail "no text drawn (changed area $box)"
# The pointer grows with the scale; the picture keeps one pixel per screen pixel.
top=$((y - 32 * s / 4))
[ "$bx" = $((x - 1)) ] && [ "$by" = $((top - 1)) ] ||
  fail "the text's frame starts at $bx,$by, not at $((x - 1)),$((top - 1))"
[ $((bx + bw)) -le $((x + 150)) ] && [ $((by + bh)) -le $((top + 40)) ] ||
  fail "the changed area $box reaches beyond the text box"
[ "$(pixel_at "$saved" $((x - 1)) $((top - 1)))" = "0,0,0" ] || fail "the frame's corner is not the border's black"
[ "$(pixel_at "$saved" $((x - 1)) $((top + 5)))" = "0,0,0" ] || fail "the frame's left side is not black"
[ "$(pixel_at "$saved" $((x + 1)) $((top + 1)))" = "255,255,255" ] || fail "the box is not filled with white"
# The two letters are drawn in dark (smoothed) strokes inside the box.
n=$("$IM_CONVERT" "$saved" -crop "$((bw - 4))x$((bh - 4))+$((bx + 2))+$((by + 2))" +repage -colorspace gray \
  -threshold 50% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
[ "$n" -gt 10 ] || fail "only $n black pixels inside the frame: no letters"
