# The editor's tools one after another, as a person uses them, with the
# keys typed key by key: a part selected after the Pencil is cleared by
# Delete (Clear All) and the whole picture saved; a text typed but not
# confirmed is saved with the picture by Ctrl+S; after the Text tool
# (its text drawn by Enter, by Ctrl+S or by the next tool's button) a pasted
# picture placed on the view is dropped by Esc and by ".", and committed by
# Enter; a paste over a selected part leaves the whole picture selected.  Quick-saved pictures are checked.
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/; the text field 150
# wide, the text's back colour white.
start_capture_with_toolbox '"Settings"=dword:00000423' '"Width text"=dword:00000096' '"Color fon"=dword:00ffffff'
pics=$HOME/Pictures
pattern="$E2E_WORK/pattern-work.png"
read -r sw sh < <(screen_size)
wh=$(work_area_height)

# Each key's effect is given time before the next one (see press).
PRESS_SETTLE=0.3
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  local i
  for i in 1 2 3 4; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.4
}
# save_new: quick-saves (Ctrl+S) and prints the new file's path.
save_new() {
  local n
  n=$(ls "$pics" | grep -c bmp)
  ctrl_key s
  wait_for 5 sh -c "[ \$(ls '$pics' | grep -c bmp) -gt $n ]" || fail "Ctrl+S saved no picture: $(ls "$pics")"
  echo "$pics/$(ls -t "$pics" | grep bmp | head -1)"
}
size_of() { "$IM_CONVERT" "$1" -format '%w %h' info:; }
# Tool buttons at 96 PPI, in the expanded toolbox's tool bar.
select_tool() { click_in "$TOOLBOX" 15 141; }
pencil_tool() { click_in "$TOOLBOX" 15 164; }
text_tool() { click_in "$TOOLBOX" 15 256; }

expand_toolbox

# ---------------------------------------------------------------- Clear All
pencil_tool
select_tool
drag 200 200 300 280
press Delete
whole=$(save_new)
[ "$(size_of "$whole")" = "$sw $wh" ] || fail "after Pencil, Select, a part and Delete Ctrl+S saved $(size_of "$whole")"
n=$(pixels_differ "$whole" "$pattern")
[ "$n" = 0 ] || fail "after Clear All the saved picture differs from the screen in $n pixels"

# ---------------------------------------------------------------- open text
text_tool
click_at 300 400
press shift h
press i
typed=$(save_new)
"$IM_CONVERT" "$typed" "$pattern" -compose difference -composite -threshold 0 "$E2E_WORK/diff.png"
box=$("$IM_CONVERT" "$E2E_WORK/diff.png" -format '%@' info:)
read -r bw bh bx by <<<"$(echo "$box" | tr 'x+' '  ')"
[ "$bw" -gt 10 ] && [ "$bx" = 299 ] || fail "Ctrl+S with the text box open saved no text there (changed area $box)"

# ---------------------------------------------------------------- floating pictures
"$IM_CONVERT" -size 40x30 xc:'#ff0000' "$E2E_WORK/red.png"
xclip -selection clipboard -t image/png -i "$E2E_WORK/red.png"
sleep 0.5
# paste_at X Y: Ctrl+V, then a click places the picture there.
paste_at() {
  ctrl_key v
  sleep 0.3
  click_at "$1" "$2"
}
# dropped_by KEY X Y WHEN: a picture pasted at X,Y and KEY: gone from the
# screen, and Enter afterwards commits nothing.
dropped_by() {
  paste_at "$2" "$3"
  # The hand moves on over the view (with most tools that activates the
  # toolbox).
  xdotool mousemove $(($2 + 100)) $(($3 + 100))
  sleep 0.1
  xdotool mousemove $(($2 + 120)) $(($3 + 110))
  sleep 0.3
  local x=$(($2 + 10)) y=$(($3 + 10)) saved
  shot floating
  [ "$(pixel_at "$E2E_WORK/floating.png" $x $y)" = "255,0,0" ] || fail "$4: the pasted picture does not show at $2,$3"
  press "$1"
  shot after-key
  [ "$(pixel_at "$E2E_WORK/after-key.png" $x $y)" = "$(pixel_at "$pattern" $x $y)" ] ||
    fail "$4: $1 left the pasted picture on the view"
  press Return
  saved=$(save_new)
  [ "$(pixel_at "$saved" $x $y)" = "$(pixel_at "$pattern" $x $y)" ] || fail "$4: Enter after $1 committed a picture"
}
# With the Text tool still chosen the view keeps the keys; with the others
# the toolbox takes them once the pointer moves over the view.
dropped_by Escape 600 300 "after the Text tool"
dropped_by period 700 300 "after the Text tool"
paste_at 800 300
press Return
committed=$(save_new)
[ "$(pixel_at "$committed" 810 310)" = "255,0,0" ] || fail "after the Text tool Enter did not commit the pasted picture"
select_tool
dropped_by Escape 600 500 "with the Select tool"
dropped_by period 700 500 "with the Select tool"

# A text drawn by choosing another tool leaves the view's keys to the view:
# a picture placed by a click (the view's window comes in front) and Esc
# right after it, the pointer still.
text_tool
click_at 300 600
press shift o
press k
select_tool
paste_at 900 500
shot floating
[ "$(pixel_at "$E2E_WORK/floating.png" 910 510)" = "255,0,0" ] || fail "the pasted picture does not show at 900,500"
press Escape
shot after-key
[ "$(pixel_at "$E2E_WORK/after-key.png" 910 510)" = "$(pixel_at "$pattern" 910 510)" ] ||
  fail "after a text drawn by the Select button Esc left the pasted picture on the view"

# ---------------------------------------------------------------- paste over a part
select_tool
drag 200 500 280 550
paste_at 900 300
press Return
pasted=$(save_new)
[ "$(size_of "$pasted")" = "$sw $wh" ] || fail "a paste over a selected part saved $(size_of "$pasted"), not the whole picture"
[ "$(pixel_at "$pasted" 910 310)" = "255,0,0" ] || fail "the pasted picture is not in the saved picture"
orvex_running || fail "orvex is not running"
echo "tool sequences: ok"
