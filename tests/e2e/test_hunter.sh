# The Hunter from the tray: a hunt at 400% over a known picture of the
# screen, frozen by Ctrl+H; the view shows the enlarged pixels and Save
# (quick saving) writes exactly them.  Then a press on the view, a drag over
# the picture and the release there keep the picture of that place, and
# "Send e-mail" hands a quick save of it to xdg-email (a stand-in that
# records its arguments), whose file Exit removes.
. "$(dirname "$0")/lib.sh"

pics=$E2E_WORK/pics
mkdir -p "$pics"
seed_registry '"Settings"=dword:00000423' "\"Path for file\"=\"$pics/\"" '"BmpJpgGifPng"=dword:00000003' \
  '"HWidth"=dword:000000d2' '"HHeight"=dword:00000112'
show_pattern || fail "the root window does not show the pattern"
stand_in_mail_client "printf '%s\\n' \"\$@\" > '$E2E_WORK/mail-args'"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"


tray_menu_choose 3
wait_for 5 hunter_window || fail "the tray's Hunter opened no window"
HUNTER=$(hunter_window)
title_is "Hunter" || fail "caption: $(xdotool getwindowname "$HUNTER")"
# Out of the way of the spots looked at.
xdotool windowmove "$HUNTER" 1200 80
sleep 0.5

# The controls, at 96 PPI from the client area's corner: the Capture button
# and the scale list on the first tool bar, Save on the second, the view
# below them.
VIEW_X=2 VIEW_Y=56
# Those grow with the desktop's scale; the view's bitmap is in device
# pixels (at 400% a screen pixel is 4 x 4 of them at any desktop scale).
VIEW_X=$((VIEW_X * ${QT_SCALE_FACTOR:-1})) VIEW_Y=$((VIEW_Y * ${QT_SCALE_FACTOR:-1}))
click_in "$HUNTER" 14 13
wait_for 5 title_is "Hunter - to finish Ctrl+H" || fail "Capture did not start a hunt: $(xdotool getwindowname "$HUNTER")"
# The scale list has the focus while hunting: three steps down is 400%.
xdotool key Down Down Down
spot_x=377 spot_y=311
xdotool mousemove $spot_x $spot_y
sleep 0.6
xdotool key ctrl+h
wait_for 5 title_is "Hunter" || fail "Ctrl+H did not finish the hunt"
shot frozen

# expected PX PY W H OUT: the view's picture at 400% with the pointer at
# (PX, PY): each view pixel is the screen pixel its position falls in (half
# a pixel keeps fx's floating-point division off the exact boundaries).
expected() {
  local hx=$(($3 / 2 / 4)) hy=$(($4 / 2 / 4))
  local sw=$((2 * hx)) sh=$((2 * hy))
  crop "$E2E_WORK/pattern.png" $sw $sh $(($1 - hx)) $(($2 - hy)) "$E2E_WORK/_source.png"
  "$IM_CONVERT" -size "$3x$4" xc: "$E2E_WORK/_source.png" -fx "v.p{floor((i*$sw+0.5)/$3),floor((j*$sh+0.5)/$4)}" \
    -alpha off "$5"
}

click_in "$HUNTER" 14 40
wait_for 5 test -s "$pics/Screenshot.png" || fail "Save wrote no Screenshot.png: $(ls "$pics")"
read -r vw vh < <(identify -format '%w %h' "$pics/Screenshot.png")
expected $spot_x $spot_y "$vw" "$vh" "$E2E_WORK/expected.png"
n=$(pixels_differ "$pics/Screenshot.png" "$E2E_WORK/expected.png")
[ "$n" = 0 ] || fail "the saved picture differs from the enlarged screen in $n pixels"

# On the screen, the view shows it (the centre marker left out).
read -r cx cy _ _ < <(client_geometry "$HUNTER")
crop "$E2E_WORK/frozen.png" "$vw" "$vh" $((cx + VIEW_X)) $((cy + VIEW_Y)) "$E2E_WORK/view.png"
marker="$((vw / 2 - 2)) $((vh / 2 - 2)) 4 4"
blank "$E2E_WORK/view.png" "$E2E_WORK/view-b.png" "$marker"
blank "$E2E_WORK/expected.png" "$E2E_WORK/expected-b.png" "$marker"
n=$(pixels_differ "$E2E_WORK/view-b.png" "$E2E_WORK/expected-b.png")
[ "$n" = 0 ] || fail "the view differs from the enlarged screen in $n pixels"

# Press on the view, drag over the picture, let go there.
xdotool mousemove $((cx + VIEW_X + vw / 2)) $((cy + VIEW_Y + vh / 2)) mousedown 1
wait_for 5 title_is "Hunter - Up button to finish" || fail "a press on the view did not start a hunt"
there_x=640 there_y=520
xdotool mousemove 400 200 sleep 0.2 mousemove $there_x $there_y
sleep 0.6
xdotool mouseup 1
wait_for 5 title_is "Hunter" || fail "the release did not finish the hunt"
click_in "$HUNTER" 14 40
wait_for 5 test -s "$pics/Screenshot1.png" || fail "the second Save wrote nothing: $(ls "$pics")"
expected $there_x $there_y "$vw" "$vh" "$E2E_WORK/expected2.png"
n=$(pixels_differ "$pics/Screenshot1.png" "$E2E_WORK/expected2.png")
[ "$n" = 0 ] || fail "after the drag the picture differs from the place of the release in $n pixels"

click_in "$HUNTER" 92 40
wait_for 5 test -s "$E2E_WORK/mail-args" || fail "Send e-mail did not start xdg-email"
attachment=$pics/Screenshot2.png
printf '%s\n' --subject Picture --body 'Hello!' --attach "$attachment" > "$E2E_WORK/mail-expected"
cmp -s "$E2E_WORK/mail-args" "$E2E_WORK/mail-expected" || fail "xdg-email got: $(cat "$E2E_WORK/mail-args")"
n=$(pixels_differ "$attachment" "$E2E_WORK/expected2.png")
[ "$n" = 0 ] || fail "the attachment differs from the picture in $n pixels"

xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
[ ! -e "$attachment" ] || fail "Exit left the attachment behind"
[ -e "$pics/Screenshot1.png" ] || fail "Exit removed a saved picture"
grep -qxF '"HWidth"=dword:000000d2' "$REGISTRY" || fail "Exit wrote $(grep HWidth "$REGISTRY")"
echo "hunter: ok"
