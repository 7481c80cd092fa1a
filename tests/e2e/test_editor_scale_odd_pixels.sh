# At QT_SCALE_FACTOR=2 every screen pixel is a picture pixel the pointer can
# reach, odd ones included: a selection dragged from (301, 301) to (401, 351)
# starts one pixel in from the press, at (302, 302), and a line drawn with
# the Figure tool from (701, 401) to (801, 401) covers exactly x 701..800 on
# row 401 (a line leaves its end point out).  xdotool moves the pointer in screen pixels, as a mouse does.
. "$(dirname "$0")/lib.sh"

export QT_SCALE_FACTOR=2
# Quick saving on (Settings bit 1), BMP into ~/Pictures/.
start_capture_with_toolbox '"Settings"=dword:00000423'
pics=$HOME/Pictures
pattern="$E2E_WORK/pattern-work.png"

# drag X0 Y0 X1 Y1: press, a few moves on the way, release.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  local i
  for i in 1 2 3 4; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4))
    sleep 0.05
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# save_new: quick-saves (Ctrl+S) and prints the new file's path.
save_new() {
  local n
  n=$(ls "$pics" | grep -c bmp)
  ctrl_key s
  wait_for 5 sh -c "[ \$(ls '$pics' | grep -c bmp) -gt $n ]" || fail "Ctrl+S saved no picture: $(ls "$pics")"
  echo "$pics/$(ls -t "$pics" | grep bmp | head -1)"
}

# ---------------------------------------------------------------- selection
drag 301 301 401 351
part=$(save_new)
size=$("$IM_CONVERT" "$part" -format '%wx%h' info:)
[ "$size" = 99x49 ] || fail "the part dragged from (301, 301) to (401, 351) is $size, not 99x49"
crop "$pattern" 99 49 302 302 "$E2E_WORK/expected-part.png"
n=$(pixels_differ "$part" "$E2E_WORK/expected-part.png")
[ "$n" = 0 ] || fail "the saved part is not the screen from (302, 302): $n pixels differ"

# ---------------------------------------------------------------- line
# Expand the toolbox, then Figure (the fourth tool button); Line is chosen.
expand_toolbox
click_in "$TOOLBOX" 15 187
drag 701 401 801 401
line=$(save_new)
for x in 701 702 751 799 800; do
  [ "$(pixel_at "$line" $x 401)" = "0,0,0" ] || fail "the line misses ($x, 401): $(pixel_at "$line" $x 401)"
done
for p in "700 401" "801 401" "701 400" "751 402" "800 400"; do
  read -r px py <<<"$p"
  [ "$(pixel_at "$line" "$px" "$py")" = "$(pixel_at "$pattern" "$px" "$py")" ] ||
    fail "beside the line ($px, $py) changed"
done
n=$(pixels_differ "$line" "$pattern")
[ "$n" -le 100 ] || fail "the line changed $n pixels, more than its 100"
orvex_running || fail "orvex is not running"
echo "odd screen pixels at scale 2: ok"
