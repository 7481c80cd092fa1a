# "Transform (rotate, resize)" on the private desktop: a 200 x 100 part of
# the pattern, turned by 90 degrees (counterclockwise) and saved quickly,
# gives a file of about 100 x 200 whose right edge is the part's bottom row.
. "$(dirname "$0")/../lib.sh"

# Quick saving on (0x1), PNG as the default format.
seed_registry '"BmpJpgGifPng"=dword:00000003'
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:00000423/' "$REGISTRY"
show_pattern || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
TOOLBOX=$(toolbox_window)
pics=$HOME/Pictures

transform_window() {
  xdotool search --onlyvisible --name '^Transform \(rotate, resize\)$' 2>/dev/null | head -1 | grep .
}

# Points at 96 PPI, checked against the running program when wired.
GOODIES_X=15 GOODIES_Y=210   # ButGoody among the tool buttons
TRANSFORM_X=40 TRANSFORM_Y=560 # ButRotate, the last row of the Goodies panel
ANGLE_X=80 ANGLE_Y=14         # CSpinEdit1
ROTATE_X=130 ROTATE_Y=14      # ButRotate of the window
SAVE_X=12 SAVE_Y=14           # ButSave

xdotool mousemove 300 200 mousedown 1 mousemove 400 250 sleep 0.1 mousemove 500 300 sleep 0.2 mouseup 1
park_pointer
sleep 0.3
shot part
crop "$E2E_WORK/part.png" 200 100 300 200 "$E2E_WORK/part.png"
expand_toolbox
click_in "$TOOLBOX" "$GOODIES_X" "$GOODIES_Y"
click_in "$TOOLBOX" "$TRANSFORM_X" "$TRANSFORM_Y"
wait_for 5 transform_window || fail "Transform showed no window"
TW=$(transform_window)
click_in "$TW" "$ANGLE_X" "$ANGLE_Y"
xdotool key ctrl+a type 90
click_in "$TW" "$ROTATE_X" "$ROTATE_Y"
sleep 0.5
before=$(ls "$pics" 2>/dev/null | wc -l)
click_in "$TW" "$SAVE_X" "$SAVE_Y"
wait_for 5 test "$(ls "$pics" 2>/dev/null | wc -l)" -gt "$before" || fail "Save wrote no file"
file=$pics/$(ls -t "$pics" | head -1)
read -r w h < <(identify -format '%w %h\n' "$file")
[ $((w - 100)) -ge 0 ] && [ $((w - 100)) -le 1 ] && [ $((h - 200)) -ge 0 ] && [ $((h - 200)) -le 1 ] ||
  fail "the turned picture is $w x $h, expected about 100 x 200"
# The part's bottom row, left to right, runs up the turned picture's right
# edge (allowing the one repeated row single precision gives).
for k in 10 90 170; do
  want=$(pixel_at "$E2E_WORK/part.png" "$k" 99)
  got=$(pixel_at "$file" $((w - 1)) $((h - 1 - k)))
  got2=$(pixel_at "$file" $((w - 1)) $((h - 2 - k)))
  [ "$got" = "$want" ] || [ "$got2" = "$want" ] ||
    fail "the turned picture's right edge at $k shows $got, the part's bottom row $want"
done
orvex_running || fail "orvex is not running"
echo "transform: ok"
