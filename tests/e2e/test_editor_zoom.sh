# Opens the zoom window on a selected part of a desktop capture through the
# toolbox, sets it to 1500% with the grid, draws one pixel with a real click
# of the Pencil, closes it with its button and checks the quick-saved
# picture: exactly that pixel is the pen's black; after Undo the picture is
# the screen again.  E2E_SHOTS=DIR keeps pictures of the zoom window; with
# QT_SCALE_FACTOR=2 the same steps up to the saved pixel run on the scaled
# desktop (a picture pixel is then a 30 x 30 block of screen pixels).
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/.
start_capture_with_toolbox '"Settings"=dword:00000423'
s=${QT_SCALE_FACTOR:-1}
pattern="$E2E_WORK/pattern-work.png"

zoom_window() {
  xdotool search --onlyvisible --name '^Zoom$' 2>/dev/null | head -1 | grep .
}
no_zoom_window() { ! zoom_window >/dev/null; }

# Expand the toolbox (the button at the right end of its status line).
expand_toolbox

# Select a part with a rubber band; its interior starts one pixel in.
xdotool mousemove 400 300 mousedown 1
for x in 410 420 430 440; do xdotool mousemove $x 320; sleep 0.05; done
xdotool mousemove 440 330 mouseup 1
sleep 0.3

click_in "$TOOLBOX" 15 118 # ButZoom, the first tool button
wait_for 5 zoom_window || fail "the zoom window did not open"
zw=$(zoom_window)
sleep 0.5
click_in "$TOOLBOX" 15 164 # ButPen: the window keeps its part

# The scale list (right of Refresh): its last item, 1500%.
click_in "$zw" 80 14
sleep 0.3
xdotool key End Return
sleep 0.5

# Where DrawImage starts: the first pixel of the window showing the colour
# of the part's top-left pixel (a 15 x 15 block at 1500%, so the first one
# met row by row is the block's corner).
block=$((15 * s))
read -r zx zy zwid zh < <(client_geometry "$zw")
shot screen
crop "$E2E_WORK/screen.png" "$zwid" "$zh" "$zx" "$zy" "$E2E_WORK/zoom.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/zoom.png" "$E2E_SHOTS/zoom-x$s.png"
first_colour() {
  "$IM_CONVERT" "$1" -crop 1x1+"$2"+"$3" +repage -depth 8 txt:- | awk 'NR == 2 {print $3}'
}
corner=$(first_colour "$pattern" 401 301)
read -r ox oy < <("$IM_CONVERT" "$E2E_WORK/zoom.png" -depth 8 txt:- |
  awk -v c="$corner" '$3 == c { split($1, p, "[,:]"); print p[1], p[2]; exit }')
[ -n "${ox:-}" ] || fail "the zoom window does not show the selected part (no $corner)"
# The whole block has the colour: the picture is enlarged 15 times.
[ "$(first_colour "$E2E_WORK/zoom.png" $((ox + block - 1)) $((oy + block - 1)))" = "$corner" ] ||
  fail "the part's first pixel is not a $block x $block block"

# Grid on: the line after the first block is inverted.
click_in "$zw" 150 14
sleep 0.5
shot screen
crop "$E2E_WORK/screen.png" "$zwid" "$zh" "$zx" "$zy" "$E2E_WORK/zoom-grid.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/zoom-grid.png" "$E2E_SHOTS/zoom-grid-x$s.png"
[ "$(first_colour "$E2E_WORK/zoom-grid.png" $((ox + block - 1)) $((oy + 2)))" != "$corner" ] ||
  fail "no grid line after the first block"
[ "$(first_colour "$E2E_WORK/zoom-grid.png" $((ox + 2)) $((oy + 2)))" = "$corner" ] ||
  fail "the grid covers the block"

# One pencil click in the block of the part's pixel (3, 2).
xdotool mousemove $((zx + ox + 3 * block + block / 2)) $((zy + oy + 2 * block + block / 2))
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.3
click_in "$TOOLBOX" 15 118 # ButZoom again closes it
wait_for 5 no_zoom_window || fail "the zoom button did not close the zoom window"

pics=$HOME/Pictures
ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
drawn="$pics/Screenshot.bmp"
n=$(pixels_differ "$drawn" "$pattern")
[ "$n" = 1 ] || fail "$n pixels changed, not one"
[ "$(pixel_at "$drawn" 404 303)" = "0,0,0" ] || fail "(404, 303) is $(pixel_at "$drawn" 404 303), not black"

# The toolbox's lower buttons sit elsewhere on a scaled desktop.
[ "$s" = 1 ] || exit 0
click_in "$TOOLBOX" 65 358 # Undo
ctrl_key s
wait_for 5 sh -c "ls '$pics' | grep -v '^Screenshot.bmp$' | grep -q bmp" || fail "no picture saved after Undo"
undone="$pics/$(ls "$pics" | grep -v '^Screenshot.bmp$' | grep bmp | head -1)"
n=$(pixels_differ "$undone" "$pattern")
[ "$n" = 0 ] || fail "after Undo the saved picture differs from the screen in $n pixels"
