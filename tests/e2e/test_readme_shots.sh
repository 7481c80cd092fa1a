# A capture annotated the way people do it: a red frame around a failing
# line in a terminal, an arrow to it and a note beside it, drawn with the
# toolbox on the running program.  The quick-saved picture must hold the
# frame's red and the note, and equal the screen everywhere else.
# E2E_SHOTS=DIR keeps the screen with the view and the toolbox as
# capture-view.png: the picture at the top of the README (scripts/readme-shots.sh).
. "$(dirname "$0")/lib.sh"

# Quick saving on, BMP into ~/Pictures/; the note 260 wide on white.
seed_registry '"Settings"=dword:00000423' '"Width text"=dword:00000104' '"Color fon"=dword:00ffffff'
"$IM_CONVERT" -size "$(screen_size | tr ' ' x)" gradient:'#4f7cac-#1c2f48' "$E2E_WORK/background.png"
display -window root "$E2E_WORK/background.png" &
# Fixed places on a 1600x900 desktop, so the annotation meets the line.
read -r sw sh < <(screen_size)
[ "$sw" -ge 1400 ] && [ "$sh" -ge 800 ] || { echo "SKIP: the desktop is smaller than the scene"; exit 77; }
xterm -geometry 72x16+300+90 -fa 'DejaVu Sans Mono' -fs 11 -bg '#fdf6e3' -fg '#333333' -T build -e sh -c \
  'printf "\$ make test\n[ 96%%] Linking CXX executable app\n[100%%] Built target app\nRunning 214 tests...\n  213 passed\n  1 FAILED: Parser.ReadsEmptyFile\n\n\$ "; sleep 600' &
xclock -analog -geometry 180x180+1080+160 &
wait_for 10 sh -c 'xdotool search --name "^build$"' || fail "the terminal did not open"
sleep 1
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer 1400 700
sleep 0.3
shot before
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
TOOLBOX=$(toolbox_window)
expand_toolbox

# Where the failing line is: the terminal's sixth text row.
read -r tx ty tw th < <(client_geometry "$(xdotool search --name '^build$' | head -1)")
row=$(((th - 4) / 16)) col=$(((tw - 4) / 72))
top=$((ty + 2 + 5 * row))
fx0=$((tx + 2 + 2 * col - 6)) fy0=$((top - 4)) fx1=$((tx + 2 + 33 * col + 6)) fy1=$((top + row + 3))

# Figure, its rectangle, the pen three wide, red from the palette.
click_in "$TOOLBOX" 15 187
click_in "$TOOLBOX" 82 179
click_in "$TOOLBOX" 75 154
click_in "$TOOLBOX" 75 154
click_in "$TOOLBOX" 4 395
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  local i
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}
drag "$fx0" "$fy0" "$fx1" "$fy1"
# The bold arrow from the note to the frame.
click_in "$TOOLBOX" 52 229
ax=$((fx1 + 190)) ay=$((fy1 + 90))
drag "$ax" "$ay" $((fx1 + 6)) $((fy1 + 4))
# The note, typed key by key.
click_in "$TOOLBOX" 15 256
nx=$((ax + 10)) ny=$((ay + 10))
xdotool mousemove "$nx" "$ny" mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.5
xdotool type --delay 60 'Fails on an empty file'
sleep 0.3
park_pointer 1400 700
sleep 0.3
shot view
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/view.png" "$E2E_SHOTS/capture-view.png"
xdotool key Return
sleep 0.5

pics=$HOME/Pictures
ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
saved="$pics/Screenshot.bmp"
red=$(pixel_at "$saved" "$fx0" $(((fy0 + fy1) / 2)))
IFS=, read -r r g b <<<"$red"
[ "$r" -gt 180 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] || fail "the frame's left side is $red, not red"
[ "$(pixel_at "$saved" $((nx + 2)) $((ny + 2)))" = "255,255,255" ] || fail "the note's box is not white"
dark=$("$IM_CONVERT" "$saved" -crop "240x16+$((nx + 2))+$((ny - 2))" +repage -colorspace gray -threshold 50% \
  -negate -format '%[fx:int(mean*w*h)]' info:)
[ "$dark" -gt 40 ] || fail "the note's letters are missing ($dark dark pixels)"

# Everything outside the drawings (and the clock, which moves) is the screen.
wh=$(work_area_height)
crop "$E2E_WORK/before.png" "$sw" "$wh" 0 0 "$E2E_WORK/before-work.png"
"$IM_CONVERT" "$saved" -alpha off "$E2E_WORK/saved.png"
blank "$E2E_WORK/before-work.png" "$E2E_WORK/a.png" "$((fx0 - 3)) $((fy0 - 3)) $((ax + 300 - fx0)) $((ay + 60 - fy0))" \
  "1070 150 200 200"
blank "$E2E_WORK/saved.png" "$E2E_WORK/b.png" "$((fx0 - 3)) $((fy0 - 3)) $((ax + 300 - fx0)) $((ay + 60 - fy0))" \
  "1070 150 200 200"
n=$(pixels_differ "$E2E_WORK/a.png" "$E2E_WORK/b.png")
[ "$n" = 0 ] || fail "the saved picture differs from the screen in $n pixels outside the drawings"
echo "PASS"
