# The Options dialog from its hot key: Ctrl+O opens "Options...", the
# "HotKeys" page moves the desktop capture from Print to Ctrl+A, and OK
# registers it at once: Print no longer captures, Ctrl+A does.  Exit writes
# the new key into the settings file.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer

options_shown() { window_geometry "Options..."; }

xdotool key ctrl+o
wait_for 10 options_shown || fail "Ctrl+O opened no Options dialog"
sleep 0.5
read -r dx dy _ _ < <(options_shown)
# The page tree is the dialog's left column; "h" there finds "HotKeys".
# Offsets below are from the client area's corner at 96 pixels per inch.
xdotool mousemove $((dx + 30)) $((dy + 20)) click 1
sleep 0.3
xdotool key h
sleep 0.5
# The "Capture desktop" list: "a" in its open list picks "A", which enables
# the row's boxes; then its Ctrl box.
xdotool mousemove $((dx + 376)) $((dy + 73)) click 1
sleep 0.5
xdotool key a Return
sleep 0.3
xdotool mousemove $((dx + 229)) $((dy + 73)) click 1
sleep 0.3
xdotool key Return
options_gone() { ! options_shown >/dev/null; }
wait_for 5 options_gone || fail "Return did not close the dialog"

xdotool key Print
sleep 1.5
no_view || fail "Print still captured after the capture key became Ctrl+A"
xdotool key ctrl+a
wait_for 5 view_geometry || fail "Ctrl+A did not capture"
ctrl_key u
wait_for 5 no_view || fail "Ctrl+U did not close the capture view"

: >"$REGISTRY"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
grep -qxF '"HotKey1"="A"' "$REGISTRY" || fail "Exit did not write HotKey1 A: $(grep HotKey1 "$REGISTRY")"
grep -qxF '"HotFlag1"=dword:00000002' "$REGISTRY" || fail "Exit wrote $(grep HotFlag1 "$REGISTRY")"
echo "options hot key: ok"
