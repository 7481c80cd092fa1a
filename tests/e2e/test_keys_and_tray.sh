# Keys and tray on a real desktop: a held key acts once; the Ctrl letters and
# the hot keys follow the physical keys with a Cyrillic layout and after the
# keyboard map changes; a tray click brings an open modal window forward;
# Help is a window of our own that Exit closes.
. "$(dirname "$0")/lib.sh"

seed_registry
# Quick saving on: every Save writes a file without a dialog.
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:00000423/' "$REGISTRY"
setxkbmap us
pics=$HOME/Pictures
orvex_start
first=$ORVEX_PID
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer

files() { find "$pics" -type f | wc -l; }
help_windows() { xdotool search --onlyvisible --name '^Tessaly Help$' 2>/dev/null | wc -l; }
help_shown() { [ "$(help_windows)" -ge 1 ]; }
files_are() { [ "$(files)" = "$1" ]; }
title_is() { [ "$(active_title)" = "$1" ]; }
active_title() { xdotool getwindowname "$(xdotool getactivewindow)" 2>/dev/null; }

# ---------------------------------------------------------------- held keys
xdotool key Print
wait_for 5 view_geometry || fail "Print showed no capture view"
sleep 0.5
xdotool keydown ctrl keydown s
sleep 2
xdotool keyup s keyup ctrl
sleep 1
[ "$(files)" = 1 ] || fail "holding Ctrl+S for two seconds wrote $(files) files"
xdotool keydown F1
sleep 1.5
xdotool keyup F1
wait_for 5 help_shown || fail "F1 opened no help window"
sleep 0.5
[ "$(help_windows)" = 1 ] || fail "holding F1 opened $(help_windows) help windows"

# ---------------------------------------------------------------- Cyrillic layout
setxkbmap ru
sleep 0.5
xdotool search --onlyvisible --name '^Tessaly Help$' | head -1 | xargs -r xdotool windowactivate --sync 2>/dev/null
# Ctrl and the key where S is printed (Cyrillic yeru on a Russian keyboard).
xdotool keydown ctrl keydown Cyrillic_yeru
sleep 0.1
xdotool keyup Cyrillic_yeru keyup ctrl
wait_for 5 files_are 2 || fail "Ctrl + the S key with a Russian layout saved nothing ($(files) files)"
xdotool keydown ctrl keydown Cyrillic_ghe
sleep 0.1
xdotool keyup Cyrillic_ghe keyup ctrl
wait_for 5 no_view || fail "Ctrl + the U key with a Russian layout did not close the view"

# ---------------------------------------------------------------- tray click over a modal window
tray_menu_choose 7
wait_for 5 window_geometry About || fail "the tray menu's seventh item opened no About box"
xterm -geometry 40x10+200+150 -e sh -c 'exec sleep 600' &
xterm_pid=$!
trap 'kill $xterm_pid 2>/dev/null; cleanup_orvex' EXIT
xid=$(xdotool search --sync --pid "$xterm_pid" | head -1)
xdotool windowactivate --sync "$xid"
sleep 0.5
[ "$(active_title)" != About ] || fail "the xterm did not take the focus from About"
read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
wait_for 5 title_is About || fail "a tray click left $(active_title) in front of the open About box"
no_popup_menu || fail "a tray click over a modal window opened a menu"
xdotool key Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^About\$'" || fail "About did not close"
kill "$xterm_pid"

# ---------------------------------------------------------------- Exit closes the help window
xdotool keydown ctrl key Cyrillic_che keyup ctrl
wait_for 10 sh -c "! kill -0 $first" || fail "Ctrl + the X key with a Russian layout did not end the program"
[ "$(help_windows)" = 0 ] || fail "the help window outlived Exit"

# ---------------------------------------------------------------- hot keys started under a Cyrillic layout
orvex_start
wait_for 10 tray_icon_centre || fail "the second start docked no icon"
sleep 0.5
xdotool keydown ctrl key Cyrillic_che keyup ctrl
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "started with a Russian layout, Ctrl + the X key did not end the program"

# ---------------------------------------------------------------- the keyboard map changes while running
setxkbmap us
orvex_start
wait_for 10 tray_icon_centre || fail "the third start docked no icon"
setxkbmap -layout us -variant dvorak
sleep 1
# On Dvorak, X sits where B is on a US keyboard.
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "after a switch to Dvorak, Ctrl+X did not end the program"
setxkbmap us
echo "keys and tray: ok"
