# The Hunter's finish key (Ctrl+H) is held only while its window is open.
# When another program holds it, opening the window says so, the key does not
# finish the hunt, and the Capture button still does.  Once the window is
# closed, the key reaches other programs again.
. "$(dirname "$0")/lib.sh"

seed_registry
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"

no_hunter() { ! hunter_window >/dev/null; }
open_hunter() {
  tray_menu_choose 3
  wait_for 5 hunter_window || fail "the tray's Hunter opened no window"
  HUNTER=$(hunter_window)
}
close_hunter() {
  xdotool windowactivate --sync "$HUNTER" key Escape
  wait_for 5 no_hunter || fail "Esc did not close the Hunter"
}
# icewm_holds_ctrl_h yes|no: the window manager grabs Ctrl+H for itself (a
# key binding of its own), or not.
icewm_holds_ctrl_h() {
  mkdir -p "$HOME/.icewm"
  if [ "$1" = yes ]; then echo 'key "Ctrl+h" true' > "$HOME/.icewm/keys"; else : > "$HOME/.icewm/keys"; fi
  icewm -r >/dev/null 2>&1
  sleep 1.5
}

# Held by another program.
icewm_holds_ctrl_h yes
open_hunter
wait_for 5 message_box_window || fail "no message about the refused key"
# The box's only button is Yes, its default.
xdotool windowactivate --sync "$(message_box_window)" key Return
wait_for 5 no_message_box || fail "the message box stays"
click_in "$HUNTER" 14 13
wait_for 5 title_is "Hunter - to finish Ctrl+H" || fail "Capture did not start a hunt"
xdotool key ctrl+h
sleep 0.8
title_is "Hunter - to finish Ctrl+H" || fail "the other program's Ctrl+H finished the hunt"
click_in "$HUNTER" 14 13
wait_for 5 title_is "Hunter" || fail "the Capture button did not finish the hunt"
close_hunter
icewm_holds_ctrl_h no

# Ours while the window is open, the others' once it is closed.
xev -geometry 300x200+200+450 -event keyboard >"$E2E_WORK/xev.log" 2>&1 &
ORVEX_PIDS+=($!)
wait_for 5 xdotool search --name 'Event Tester' || fail "xev shows no window"
XEV=$(xdotool search --name 'Event Tester' | head -1)
pressed_h() { grep -c 'keysym 0x68, h' "$E2E_WORK/xev.log"; }
xev_got_h() { [ "$(pressed_h)" -ge 1 ]; }

open_hunter
sleep 0.5
no_message_box || fail "a free Ctrl+H was reported as refused"
xdotool windowactivate --sync "$XEV"
sleep 0.3
xdotool key ctrl+h
sleep 0.5
[ "$(pressed_h)" = 0 ] || fail "the open Hunter did not hold Ctrl+H"
close_hunter
xdotool windowactivate --sync "$XEV"
sleep 0.3
xdotool key ctrl+h
wait_for 5 xev_got_h || fail "after the Hunter closed, Ctrl+H did not reach another program"

# With a Russian layout the same physical key (Cyrillic er) finishes.
setxkbmap ru
sleep 0.5
open_hunter
no_message_box || fail "Ctrl+H was reported as refused under another layout"
click_in "$HUNTER" 14 13
wait_for 5 title_is "Hunter - to finish Ctrl+H" || fail "Capture did not start a hunt under another layout"
xdotool key ctrl+Cyrillic_er
wait_for 5 title_is "Hunter" || fail "Ctrl+H under a Russian layout did not finish the hunt"
close_hunter
setxkbmap us
echo "hunter key: ok"
