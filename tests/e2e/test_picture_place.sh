# Places pictures from files on a desktop capture through the Picture tool,
# the way a person does it: the toolbox's "..." opens the file dialog, the
# path is typed there, a click on the view places the picture and Enter
# commits it.  A JPEG named with an upper-case extension lands opaque at the
# click point, and "Blend" with an alpha chosen in its "..." dialog lays it
# over what was under it.  From an icon file of three images the "Icon's
# list" offers them, the second (32 x 32, its right half transparent) is
# chosen, and its mask leaves the capture's pixels there.  "horizontal"
# chosen in the flip box and Enter there commits the JPEG mirrored.
# Quick-saved pictures are checked.
. "$(dirname "$0")/lib.sh"

pics=$HOME/Pictures
pattern="$E2E_WORK/pattern-work.png"

# Left half red, right half blue; the edge between them is blurred by the
# JPEG, so only pixels well inside each half are checked.
"$IM_CONVERT" -size 20x30 xc:'#ff0000' -size 20x30 xc:'#0000ff' +append -quality 100 "$E2E_WORK/PIC.JPG"
# Three images; the second is green on its left half and transparent on its
# right half.
"$IM_CONVERT" -size 16x16 xc:'#ffff00' "$E2E_WORK/i16.png"
"$IM_CONVERT" -size 32x32 xc:none -fill '#00ff00' -draw 'rectangle 0,0,15,31' "$E2E_WORK/i32.png"
"$IM_CONVERT" -size 48x48 xc:'#ff00ff' "$E2E_WORK/i48.png"
"$IM_CONVERT" "$E2E_WORK/i16.png" "$E2E_WORK/i32.png" "$E2E_WORK/i48.png" "$E2E_WORK/three.ico"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/.
start_capture_with_toolbox '"Settings"=dword:00000423'
# Runs at QT_SCALE_FACTOR=2 too: the toolbox grows, the capture keeps one
# picture pixel per screen pixel.
s=${QT_SCALE_FACTOR:-1}

# Each key's effect is given time before the next one (see press).
PRESS_SETTLE=0.3
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .; }
no_window_named() { ! window_named "$1" >/dev/null; }

# near "R,G,B" "R,G,B": within a JPEG's rounding of each other.
near() {
  local a b i
  IFS=, read -ra a <<<"$1"
  IFS=, read -ra b <<<"$2"
  for i in 0 1 2; do
    [ $((a[i] - b[i])) -le 8 ] && [ $((b[i] - a[i])) -le 8 ] || return 1
  done
}
same_as_pattern() {
  [ "$(pixel_at "$1" "$2" "$3")" = "$(pixel_at "$pattern" "$2" "$3")" ]
}

# save_new: quick-saves (Ctrl+S) and prints the new file's path.
save_new() {
  local n
  n=$(ls "$pics" | grep -c bmp)
  ctrl_key s
  wait_for 5 sh -c "[ \$(ls '$pics' | grep -c bmp) -gt $n ]" || fail "Ctrl+S saved no picture: $(ls "$pics")"
  echo "$pics/$(ls -t "$pics" | grep bmp | head -1)"
}

# open_picture FILE: "..." of the Picture panel, the path typed into the
# file dialog, Enter.
open_picture() {
  click_in "$TOOLBOX" 67 155
  wait_for 5 window_named '^Open' || wait_for 5 window_named 'Open' || fail "\"...\" opened no file dialog"
  sleep 0.5
  xdotool type --delay 20 "$1"
  sleep 0.2
  press Return
}

# place_and_commit X Y: a click on the view places the picture there, Enter
# commits it.
place_and_commit() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.4
  press Return
}

# Expand the toolbox (the button at the right end of its status line), then
# the Picture tool (eighth button).
expand_toolbox
click_in "$TOOLBOX" 15 279

# ---------------------------------------------------------------- JPEG
open_picture "$E2E_WORK/PIC.JPG"
wait_for 5 no_window_named '^Open' || fail "the file dialog stays open"
message_box_window >/dev/null && fail "loading PIC.JPG showed a message box"
x=400 y=300
place_and_commit $x $y
jpeg=$(save_new)
near "$(pixel_at "$jpeg" $((x + 5)) $((y + 5)))" "255,0,0" ||
  fail "the JPEG's left half shows $(pixel_at "$jpeg" $((x + 5)) $((y + 5))), not red"
near "$(pixel_at "$jpeg" $((x + 34)) $((y + 24)))" "0,0,255" ||
  fail "the JPEG's right half shows $(pixel_at "$jpeg" $((x + 34)) $((y + 24))), not blue"
for p in "$((x - 1)) $((y + 5))" "$((x + 40)) $((y + 5))" "$((x + 5)) $((y - 1))" "$((x + 5)) $((y + 30))"; do
  read -r px py <<<"$p"
  same_as_pattern "$jpeg" "$px" "$py" || fail "beside the JPEG ($px, $py) changed"
done

# ---------------------------------------------------------------- blend
# The committed JPEG's "..." blend button: two clicks on the alpha track,
# right of its thumb, move it two ticks (position 4, alpha 182); OK (it has
# the focus) blends the picture over what was under it.
click_in "$TOOLBOX" 89 200
wait_for 5 window_named '^Alpha Blending' || fail "the blend's \"...\" opened no \"Alpha Blending\" dialog"
read -r dx dy < <(xwininfo -id "$(window_named '^Alpha Blending')" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
for i in 1 2; do
  xdotool mousemove $((dx + 240 * s)) $((dy + 146 * s)) click 1
  sleep 0.3
done
press Return
wait_for 5 no_window_named '^Alpha Blending' || fail "\"Alpha Blending\" stays open after OK"
blend=$(save_new)
for p in "$((x + 5)) $((y + 5))" "$((x + 34)) $((y + 24))" "$((x + 12)) $((y + 20))"; do
  read -r px py <<<"$p"
  IFS=, read -ra over <<<"$(pixel_at "$jpeg" "$px" "$py")"
  IFS=, read -ra under <<<"$(pixel_at "$pattern" "$px" "$py")"
  want=""
  for i in 0 1 2; do
    want+="${want:+,}$((over[i] * 182 / 255 + under[i] * 73 / 255))"
  done
  [ "$(pixel_at "$blend" "$px" "$py")" = "$want" ] ||
    fail "blended at alpha 182, ($px, $py) is $(pixel_at "$blend" "$px" "$py"), expected $want"
done
same_as_pattern "$blend" $((x + 40)) $((y + 5)) || fail "the blend changed the capture beside the picture"

# ---------------------------------------------------------------- icon list
open_picture "$E2E_WORK/three.ico"
wait_for 5 window_named "^Icon's list" || fail "an icon file of three images opened no \"Icon's list\""
sleep 0.3
press Down
press Return
wait_for 5 no_window_named "^Icon's list" || fail "\"Icon's list\" stays open after OK"
x=600 y=300
place_and_commit $x $y
icon=$(save_new)
for p in "$((x + 2)) $((y + 2))" "$((x + 15)) $((y + 31))"; do
  read -r px py <<<"$p"
  [ "$(pixel_at "$icon" "$px" "$py")" = "0,255,0" ] ||
    fail "the icon's opaque half shows $(pixel_at "$icon" "$px" "$py") at ($px, $py), not green"
done
for p in "$((x + 16)) $((y + 2))" "$((x + 31)) $((y + 31))" "$((x + 24)) $((y + 16))" "$((x - 1)) $((y + 2))"; do
  read -r px py <<<"$p"
  same_as_pattern "$icon" "$px" "$py" || fail "the icon's transparent half changed the capture at ($px, $py)"
done
# The blended JPEG is still there.
[ "$(pixel_at "$icon" 405 305)" = "$(pixel_at "$blend" 405 305)" ] || fail "the icon's commit lost the JPEG"
# ---------------------------------------------------------------- flip box
# The JPEG again, placed, then "horizontal" chosen in the flip box (a click
# opens it, Down and Enter choose); Enter with the flip box still focused
# commits the mirrored picture: blue on the left, red on the right.
open_picture "$E2E_WORK/PIC.JPG"
wait_for 5 no_window_named '^Open' || fail "the file dialog stays open"
x=800 y=300
xdotool mousemove $x $y
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.4
click_in "$TOOLBOX" 67 176
press Down
press Return
sleep 0.3
press Return
flipped=$(save_new)
near "$(pixel_at "$flipped" $((x + 5)) $((y + 5)))" "0,0,255" ||
  fail "mirrored, the JPEG's left half shows $(pixel_at "$flipped" $((x + 5)) $((y + 5))), not blue"
near "$(pixel_at "$flipped" $((x + 34)) $((y + 24)))" "255,0,0" ||
  fail "mirrored, the JPEG's right half shows $(pixel_at "$flipped" $((x + 34)) $((y + 24))), not red"
same_as_pattern "$flipped" $((x + 40)) $((y + 5)) || fail "beside the mirrored JPEG the capture changed"

# E2E_SHOTS=DIR keeps the last saved picture for a person to look at.
[ -n "${E2E_SHOTS:-}" ] && cp "$flipped" "$E2E_SHOTS/picture-placed.bmp"
orvex_running || fail "orvex is not running"
echo "picture placement: ok"
