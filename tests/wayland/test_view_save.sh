# The tray icon registers with the bar; its left click opens the tray menu;
# "Capture desktop" shows the frozen screen full screen, one picture pixel
# per device pixel, with the toolbox above it; a drag selects a part and
# Ctrl+S quick-saves exactly that part.  Run at output scale 1 and 2.
. "$(dirname "$0")/lib.sh"

# Quick saving, the taskbar's area included.
seed_registry '"Settings"=dword:00000427'
show_pattern window 600 400 Pattern || fail "the pattern client did not show"
scale=${SESSION_SCALE:-1}

orvex_start
wait_for 10 orvex_on_bus || fail "the program did not start"
has_tray_item() { [ -n "$(tray_items)" ]; }
wait_for 10 has_tray_item || fail "no tray icon registered with the bar's watcher"
item=$(tray_items | head -1)
sleep 0.5
grim "$E2E_WORK/before.png" || fail "grim failed"
read -r W H < <(identify -format '%w %h\n' "$E2E_WORK/before.png")

# ---------------------------------------------------------------- the tray menu
dbus-send --session --print-reply --dest="${item%%/*}" "/${item#*/}" org.kde.StatusNotifierItem.Activate \
  int32:10 int32:10 >/dev/null || fail "the tray icon cannot be activated"
menu_frame() {
  sway_windows | awk -F'\t' '$1 == "orvex" && $2 == "Tessaly" && $3 == 0 { print $5, $6, $7, $8; found = 1 } END { exit !found }'
}
wait_for 5 menu_frame || fail "the left click opened no menu"
sleep 0.5
read -r mx my mw mh < <(menu_frame)
[ "$mw" -lt $((W / scale / 2)) ] || fail "the menu is stretched over the screen: $mw x $mh"
# The first item, "Capture desktop", under the title bar.
pointer "move $((mx + 40)) $((my + 35))" click
wait_for 5 view_shown || fail "Capture desktop showed no full-screen view"
toolbox() {
  window_frame "Screen Editor"
}
wait_for 5 toolbox || fail "the toolbox is not shown above the view"
sleep 0.5
grim "$E2E_WORK/view.png"
read -r tx ty tw th < <(toolbox)
# Everything but the toolbox shows the screen as it was, pixel for pixel.
mask="rectangle $((tx * scale)),$((ty * scale)) $(((tx + tw) * scale - 1)),$(((ty + th) * scale - 1))"
convert "$E2E_WORK/view.png" -fill black -draw "$mask" "$E2E_WORK/view-m.png"
convert "$E2E_WORK/before.png" -fill black -draw "$mask" "$E2E_WORK/before-m.png"
n=$(pixels_differ "$E2E_WORK/view-m.png" "$E2E_WORK/before-m.png")
[ "$n" = 0 ] || fail "the view differs from the screen in $n pixels (toolbox at $tx,$ty masked)"

# ---------------------------------------------------------------- drag and save
# Logical points; the selection is in picture pixels.
x1=101 y1=77 x2=402 y2=303
if [ $tx -lt $x2 ] && [ $((tx + tw)) -gt $x1 ] && [ $ty -lt $y2 ] && [ $((ty + th)) -gt $y1 ]; then
  x1=$((tx + tw + 20)) x2=$((tx + tw + 321))
fi
pointer "move $x1 $y1" down "move $(((x1 + x2) / 2)) $(((y1 + y2) / 2))" "move $x2 $y2" up
sleep 0.3
wtype -M ctrl s -m ctrl || fail "wtype failed"
wait_for 5 test -f "$PICTURES/Screenshot.bmp" || fail "Ctrl+S saved nothing (Pictures: $(ls "$PICTURES"))"
sleep 0.3
# The selection is the frame's interior: one pixel in from where the drag
# began, up to where it ended, in device pixels.
read -r sw sh < <(identify -format '%w %h\n' "$PICTURES/Screenshot.bmp")
ew=$(((x2 - x1) * scale - 1)) eh=$(((y2 - y1) * scale - 1))
[ "$sw x $sh" = "$ew x $eh" ] || fail "the saved part is $sw x $sh, expected $ew x $eh"
convert "$E2E_WORK/before.png" -crop "${sw}x${sh}+$((x1 * scale + 1))+$((y1 * scale + 1))" +repage "$E2E_WORK/part.png"
n=$(pixels_differ "$PICTURES/Screenshot.bmp" "$E2E_WORK/part.png")
[ "$n" = 0 ] || fail "the saved part differs from the screen's in $n pixels"
E2E_SHOTS=${E2E_SHOTS:-}
[ -n "$E2E_SHOTS" ] && cp "$E2E_WORK/view.png" "$E2E_SHOTS/wayland-view-scale$scale.png"
echo "PASS"
