# Copy and Paste through the real X clipboard: "Copy to clipboard" (Ctrl+C)
# offers the view's picture to other programs as PNG; pictures other
# programs put there (PNG, BMP, JPEG) enable "Paste from clipboard" in the
# view's menu and the tray's and are pasted with Ctrl+V, placed by a click
# and committed by the next; text there disables both items and pastes
# nothing; the copied picture stays on the clipboard after the view is
# closed.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern || fail "the root window does not show the pattern"
read -r sw sh < <(screen_size)
wh=$(work_area_height)
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer
sleep 0.5

# highlight_y: the top row of the highlighted item in the open popup menu
# (its band of the highlight colour at the menu's left edge), or nothing.
highlight_y() {
  local mx my mw mh
  read -r mx my mw mh < <(popup_menu_geometry) || return 1
  shot _menu
  "$IM_CONVERT" "$E2E_WORK/_menu.png" -crop "1x${mh}+$((mx + 4))+${my}" +repage txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $5 + 0 > 150 && $3 + 0 < 110 { print $2; exit }'
}

# paste_item OPEN: opens a menu by running OPEN and walks it from the
# keyboard, which skips disabled items: the second, third and fourth stops
# are Save, Copy and then "Paste from clipboard" right below Copy when it is
# enabled, or Print, one row further, when it is not.  Prints "enabled" or
# "disabled".
paste_item() {
  local y2 y3 y4
  "$@"
  wait_for 5 popup_menu_geometry || fail "the menu did not open"
  xdotool key Down Down
  sleep 0.3
  y2=$(highlight_y)
  xdotool key Down
  sleep 0.3
  y3=$(highlight_y)
  xdotool key Down
  sleep 0.3
  y4=$(highlight_y)
  xdotool key Escape
  wait_for 5 no_popup_menu || fail "the menu stays open"
  [ -n "$y2" ] && [ -n "$y3" ] && [ -n "$y4" ] || fail "no highlighted item found in the menu ($y2, $y3, $y4)"
  if [ $((y4 - y3)) = $((y3 - y2)) ]; then
    echo enabled
  elif [ $((y4 - y3)) = $((2 * (y3 - y2))) ]; then
    echo disabled
  else
    fail "the menu's rows are not evenly spaced ($y2, $y3, $y4)"
  fi
}
view_menu() { xdotool mousemove 1100 600 click 3; }
tray_menu() {
  local tx ty
  read -r tx ty < <(tray_icon_centre) || fail "no tray icon"
  xdotool mousemove "$tx" "$ty" click 3
}
# paste_items_are STATE WHAT: both paste items (the view's menu and the
# tray's) are STATE.
paste_items_are() {
  local got
  got=$(paste_item view_menu)
  [ "$got" = "$1" ] || fail "with $2 on the clipboard the view menu's paste item is $got"
  got=$(paste_item tray_menu)
  [ "$got" = "$1" ] || fail "with $2 on the clipboard the tray menu's paste item is $got"
  park_pointer
}

# Ctrl+key as a person types it: Ctrl down, a pause, the letter, Ctrl up.
ctrl_key() {
  xdotool keydown ctrl
  sleep 0.1
  xdotool key "$1"
  sleep 0.1
  xdotool keyup ctrl
}

clipboard_png() {
  xclip -selection clipboard -t image/png -o >"$E2E_WORK/$1.png" 2>/dev/null && [ -s "$E2E_WORK/$1.png" ]
}

tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
park_pointer
sleep 0.5

# ---------------------------------------------------------------- copy
ctrl_key c
wait_for 5 clipboard_png copied || fail "after Copy the clipboard offers no PNG"
size=$(identify -format '%w %h' "$E2E_WORK/copied.png")
[ "$size" = "$sw $wh" ] || fail "the copied picture is $size, expected the capture's $sw $wh"
n=$(pixels_differ "$E2E_WORK/copied.png" "$E2E_WORK/pattern-work.png")
[ "$n" = 0 ] || fail "the copied picture differs from the capture in $n pixels"

# ---------------------------------------------------------------- paste
# paste_and_place TYPE FILE X Y COLOUR: the picture goes on the clipboard as
# TYPE; Ctrl+V, a click at X,Y (clear of the toolbox) places it, a second
# click commits it.
paste_and_place() {
  local type=$1 file=$2 x=$3 y=$4 colour=$5 got
  xclip -selection clipboard -t "$type" -i "$file"
  sleep 0.5
  paste_items_are enabled "$type"
  ctrl_key v
  sleep 0.3
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
  xdotool mousemove $((x + 200)) $((y + 200)) click 1
  park_pointer
  sleep 0.5
  shot "pasted-${type#image/}"
  got=$(pixel_at "$E2E_WORK/pasted-${type#image/}.png" $((x + 10)) $((y + 10)))
  near "$got" "$colour" || fail "a $type picture pasted at $x,$y shows $got there, expected $colour"
}

# near "R,G,B" "R,G,B": within a JPEG's rounding of each other.
near() {
  local a b i
  IFS=, read -ra a <<<"$1"
  IFS=, read -ra b <<<"$2"
  for i in 0 1 2; do
    [ $((a[i] - b[i])) -le 6 ] && [ $((b[i] - a[i])) -le 6 ] || return 1
  done
}

"$IM_CONVERT" -size 40x30 xc:'#ff0000' "$E2E_WORK/red.png"
"$IM_CONVERT" -size 40x30 xc:'#0000ff' BMP3:"$E2E_WORK/blue.bmp"
"$IM_CONVERT" -size 40x30 xc:'#00ff00' -quality 100 "$E2E_WORK/green.jpg"
paste_and_place image/png "$E2E_WORK/red.png" 300 300 "255,0,0"
paste_and_place image/bmp "$E2E_WORK/blue.bmp" 500 300 "0,0,255"
paste_and_place image/jpeg "$E2E_WORK/green.jpg" 700 300 "0,255,0"

# ---------------------------------------------------------------- text
echo "only words" | xclip -selection clipboard -i
sleep 0.5
paste_items_are disabled text
before=$(pixel_at "$E2E_WORK/pattern.png" 910 310)
ctrl_key v
sleep 0.3
xdotool mousemove 900 300 click 1
sleep 0.3
xdotool mousemove 1000 500 click 1
park_pointer
sleep 0.5
shot text-pasted
got=$(pixel_at "$E2E_WORK/text-pasted.png" 910 310)
[ "$got" = "$before" ] || fail "Paste with text on the clipboard changed the capture ($got, was $before)"

# ---------------------------------------------------------------- after the view
ctrl_key c
wait_for 5 clipboard_png recopied || fail "the second Copy put nothing on the clipboard"
got=$(pixel_at "$E2E_WORK/recopied.png" 310 310)
[ "$got" = "255,0,0" ] || fail "the second copy does not hold the pasted picture ($got)"
xdotool mousemove $((sw / 2)) $((wh / 2)) click 3
wait_for 5 popup_menu_geometry || fail "right click on the view opened no menu"
menu_choose 1
wait_for 5 no_view || fail "Undo capture left the view on the screen"
sleep 0.5
clipboard_png after-close || fail "the copied picture is gone from the clipboard once the view is closed"
n=$(pixels_differ "$E2E_WORK/after-close.png" "$E2E_WORK/recopied.png")
[ "$n" = 0 ] || fail "the clipboard's picture changed in $n pixels when the view closed"
orvex_running || fail "orvex is not running"
echo "clipboard: ok"
