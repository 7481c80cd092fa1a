# "Transform (rotate, resize)" on the private desktop: a part of the
# pattern (199 x 99: the frame's pixels are not inside), turned by 90 degrees
# (counterclockwise) and saved quickly, gives a file of 100 x 200 whose right
# edge is the part's bottom row; the window's Copy puts that picture on the
# clipboard; the capture itself is not turned.
. "$(dirname "$0")/lib.sh"

# Quick saving on (0x1), PNG as the default format.
start_capture_with_toolbox '"Settings"=dword:00000423' '"BmpJpgGifPng"=dword:00000003'
pics=$HOME/Pictures

transform_window() {
  xdotool search --onlyvisible --name '^Transform \(rotate, resize\)$' 2>/dev/null | head -1 | grep .
}

# Points at 96 PPI, checked against the running program when wired.
GOODIES_X=15 GOODIES_Y=302   # ButGoody among the tool buttons
TRANSFORM_X=66 TRANSFORM_Y=323 # ButRotate, the last row of the Goodies panel
ANGLE_X=80 ANGLE_Y=14         # CSpinEdit1
ROTATE_X=130 ROTATE_Y=14      # ButRotate of the window
SAVE_X=12 SAVE_Y=14           # ButSave
COPY_X=38 COPY_Y=14           # ButCopy

xdotool mousemove 300 200 mousedown 1 mousemove 400 250 sleep 0.1 mousemove 500 300 sleep 0.2 mouseup 1
park_pointer
sleep 0.3
# The part exactly as the view cuts it: its own Copy.
ctrl_key c
clipboard_png() {
  xclip -selection clipboard -t image/png -o >"$E2E_WORK/$1.png" 2>/dev/null && [ -s "$E2E_WORK/$1.png" ]
}
wait_for 5 clipboard_png part || fail "Copy put no picture on the clipboard"
read -r pw ph < <(identify -format '%w %h\n' "$E2E_WORK/part.png")
[ "$pw $ph" = "199 99" ] || fail "the part is $pw x $ph"
shot before
expand_toolbox
click_in "$TOOLBOX" "$GOODIES_X" "$GOODIES_Y"
click_in "$TOOLBOX" "$TRANSFORM_X" "$TRANSFORM_Y"
wait_for 5 transform_window || fail "Transform showed no window"
TW=$(transform_window)
off_taskbar() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 off_taskbar "$TW" || fail "the window is in the taskbar: $(xprop -id "$TW" _NET_WM_STATE)"
click_in "$TW" "$ANGLE_X" "$ANGLE_Y"
xdotool key ctrl+a type 90
click_in "$TW" "$ROTATE_X" "$ROTATE_Y"
sleep 0.5
before=$(ls "$pics" 2>/dev/null | wc -l)
click_in "$TW" "$SAVE_X" "$SAVE_Y"
wait_for 5 test "$(ls "$pics" 2>/dev/null | wc -l)" -gt "$before" || fail "Save wrote no file"
file=$pics/$(ls -t "$pics" | head -1)
read -r w h < <(identify -format '%w %h\n' "$file")
# Single precision makes the sizes 100 x 200 (by ceil) from 199 x 99.
[ "$w $h" = "100 200" ] || fail "the turned picture is $w x $h, expected 100 x 200"
# The part's bottom row, left to right, runs up the turned picture's right
# edge, and its left column, top to bottom, along the bottom edge.  The
# nearest-neighbour turn in single precision repeats one source pixel and
# skips another along a line, so each lands on its place or one beside it;
# the top row and the left column, where no source pixel lands, have the
# background colour of the settings.
for k in 0 1 10 50 90 130 170 197; do
  want=$(pixel_at "$E2E_WORK/part.png" "$k" $((ph - 1)))
  [ "$(pixel_at "$file" $((w - 1)) $((h - 1 - k)))" = "$want" ] ||
    [ "$(pixel_at "$file" $((w - 1)) $((h - 2 - k)))" = "$want" ] ||
    fail "the turned picture's right edge at $k does not show the part's bottom row ($want)"
done
for k in 0 1 40 97; do
  want=$(pixel_at "$E2E_WORK/part.png" 0 "$k")
  [ "$(pixel_at "$file" "$k" $((h - 1)))" = "$want" ] || [ "$(pixel_at "$file" $((k + 1)) $((h - 1)))" = "$want" ] ||
    fail "the turned picture's bottom edge at $k does not show the part's left column ($want)"
done
for corner in "0 0" "$((w - 1)) 0" "0 $((h - 1))"; do
  set -- $corner
  [ "$(pixel_at "$file" "$1" "$2")" = "192,192,192" ] ||
    fail "the corner ($1, $2) no source pixel reaches shows $(pixel_at "$file" "$1" "$2"), not the background"
done

# Copy: the same picture on the clipboard.
click_in "$TW" "$COPY_X" "$COPY_Y"
turned_copied() { clipboard_png copied && [ "$(identify -format '%w %h' "$E2E_WORK/copied.png")" = "100 200" ]; }
wait_for 5 turned_copied || fail "the window's Copy put no 100 x 200 picture on the clipboard"
n=$(pixels_differ "$E2E_WORK/copied.png" "$file")
[ "$n" = 0 ] || fail "the copied picture differs from the saved one in $n pixels"
# The view still shows the capture unturned (the window, closed, no longer
# covers any of it).
xdotool windowactivate --sync "$TW" key alt+F4
no_transform_window() { ! transform_window >/dev/null; }
wait_for 5 no_transform_window || fail "Alt+F4 did not close the window"
sleep 0.3
shot after
crop "$E2E_WORK/before.png" 199 99 301 201 "$E2E_WORK/view-before.png"
crop "$E2E_WORK/after.png" 199 99 301 201 "$E2E_WORK/view-after.png"
n=$(pixels_differ "$E2E_WORK/view-before.png" "$E2E_WORK/view-after.png")
[ "$n" = 0 ] || fail "the capture under the part changed in $n pixels"
orvex_running || fail "orvex is not running"
echo "transform: ok"
