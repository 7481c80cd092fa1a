# Captures from the tray menu.  "Capture Desktop" shows the screen 1:1 in the
# view (a copy, not a see-through window) above the taskbar, with the editor
# toolbox; "Undo capture" from the view's menu gives the screen back as it
# was.  "Capture active window" shows the focused xterm centred, without the
# toolbox, and frames the child window under the pointer.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern || fail "the root window does not show the pattern"
read -r sw sh < <(screen_size)
wh=$(work_area_height)
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer
sleep 0.5
shot before
applets=$(applet_area)

# ---------------------------------------------------------------- desktop
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
[ "$(view_geometry)" = "0 0 $sw $wh" ] || fail "view geometry $(view_geometry), expected the work area 0 0 $sw $wh"
park_pointer
# A new root picture must not show through: the view shows the copy.
xsetroot -solid '#123456'
sleep 0.5
shot desktop-view
toolbox=$(frame_geometry "$(toolbox_window)")
crop "$E2E_WORK/desktop-view.png" "$sw" "$wh" 0 0 "$E2E_WORK/view.png"
blank "$E2E_WORK/view.png" "$E2E_WORK/view.png" "$toolbox"
blank "$E2E_WORK/pattern-work.png" "$E2E_WORK/expected.png" "$toolbox"
n=$(pixels_differ "$E2E_WORK/view.png" "$E2E_WORK/expected.png")
[ "$n" = 0 ] || fail "the desktop view differs from the screen in $n pixels (toolbox at $toolbox masked)"
# The taskbar stays visible below the view.
for f in before desktop-view; do
  blank "$E2E_WORK/$f.png" "$E2E_WORK/$f-bar.png" "$applets"
  crop "$E2E_WORK/$f-bar.png" "$sw" $((sh - wh)) 0 "$wh" "$E2E_WORK/$f-bar.png"
done
n=$(pixels_differ "$E2E_WORK/before-bar.png" "$E2E_WORK/desktop-view-bar.png")
[ "$n" = 0 ] || fail "the taskbar changed in $n pixels while the view is shown"

# ---------------------------------------------------------------- undo capture
display -window root "$E2E_WORK/pattern.png"
xdotool mousemove $((sw / 2)) $((wh / 2)) click 3
wait_for 5 popup_menu_geometry || fail "right click on the view opened no menu"
menu_choose 1
wait_for 5 no_view || fail "Undo capture left the view on the screen"
wait_for 5 no_toolbox || fail "Undo capture left the toolbox on the screen"
park_pointer
sleep 0.5
shot after-undo
blank "$E2E_WORK/before.png" "$E2E_WORK/before-m.png" "$applets"
blank "$E2E_WORK/after-undo.png" "$E2E_WORK/after-undo-m.png" "$applets"
n=$(pixels_differ "$E2E_WORK/before-m.png" "$E2E_WORK/after-undo-m.png")
[ "$n" = 0 ] || fail "after Undo capture the screen differs from before the capture in $n pixels"

# ---------------------------------------------------------------- active window
xterm -geometry 60x15+300+200 -bg '#203040' -fg white -e sh -c 'ls /; exec sleep 600' &
xterm_pid=$!
trap 'kill $xterm_pid 2>/dev/null; cleanup_orvex' EXIT
xid=$(xdotool search --sync --pid "$xterm_pid" | head -1)
xdotool windowactivate --sync "$xid"
park_pointer 1000 700
sleep 0.5
read -r fx fy fw fh < <(frame_geometry "$xid")
read -r cx cy cw ch < <(xwininfo -id "$xid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                                   /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
shot window-before
tray_menu_choose 2
wait_for 5 view_geometry || fail "Capture active window showed no view"
[ "$(view_geometry)" = "0 0 $sw $wh" ] || fail "window view geometry $(view_geometry)"
sleep 0.3
no_toolbox || fail "the editor toolbox is shown for a window capture"
shot window-view
# The picture is one pixel larger than the frame and centred in the work
# area; the selection frame is drawn on its outer edge.
X=$(((sw - (fw + 1)) / 2))
Y=$(((wh - (fh + 1)) / 2))
crop "$E2E_WORK/window-before.png" $((fw - 2)) $((fh - 2)) $((fx + 1)) $((fy + 1)) "$E2E_WORK/window-expected.png"
crop "$E2E_WORK/window-view.png" $((fw - 2)) $((fh - 2)) $((X + 1)) $((Y + 1)) "$E2E_WORK/window-shown.png"
n=$(pixels_differ "$E2E_WORK/window-expected.png" "$E2E_WORK/window-shown.png")
[ "$n" = 0 ] || fail "the window picture at $X,$Y differs from the xterm's frame ${fw}x${fh}+$fx+$fy in $n pixels"
bg=$(pixel_at "$E2E_WORK/window-view.png" $((X - 2)) $((Y + fh / 2)))
[ "$bg" = "192,192,192" ] || fail "left of the picture: $bg, expected the background colour"
for p in "$X $((Y + fh / 2))" "$((X + fw)) $((Y + fh / 2))" "$((X + fw / 2)) $Y" "$((X + fw / 2)) $((Y + fh))"; do
  read -r px py <<<"$p"
  [ "$(pixel_at "$E2E_WORK/window-view.png" "$px" "$py")" = "255,0,0" ] || fail "no red frame around the picture at $px,$py"
done

# The pointer over the xterm's client area frames that child window: one
# pixel larger than the child, like the picture is larger than the window.
lx=$((X + cx - fx))
ty=$((Y + cy - fy))
xdotool mousemove $((lx + 40)) $((ty + 40))
sleep 0.2
xdotool mousemove $((lx + 45)) $((ty + 45))
child_framed() {
  shot window-pick &&
    [ "$(pixel_at "$E2E_WORK/window-pick.png" "$lx" $((ty + ch - 20)))" = "255,0,0" ] &&
    [ "$(pixel_at "$E2E_WORK/window-pick.png" $((lx + cw)) $((ty + ch / 2)))" = "255,0,0" ] &&
    [ "$(pixel_at "$E2E_WORK/window-pick.png" $((lx + cw - 20)) "$ty")" = "255,0,0" ] &&
    [ "$(pixel_at "$E2E_WORK/window-pick.png" $((lx + cw / 2)) $((ty + ch)))" = "255,0,0" ]
}
wait_for 5 child_framed || fail "the pointer over the xterm's text area did not frame it (${cw}x${ch} at $lx,$ty in the view)"
[ "$(pixel_at "$E2E_WORK/window-pick.png" "$X" $((Y + fh / 2)))" != "255,0,0" ] || fail "the frame still sits on the whole window"

xdotool mousemove 20 20 click 3
wait_for 5 popup_menu_geometry || fail "right click on the window view opened no menu"
menu_choose 1
wait_for 5 no_view || fail "Undo capture left the window view on the screen"
echo "capture view: ok"
