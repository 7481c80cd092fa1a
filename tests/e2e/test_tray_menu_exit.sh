# First start on a fresh account: the settings warning, the tray icon, the
# general menu, and Exit writing every setting.
. "$(dirname "$0")/lib.sh"

orvex_start
wait_for 10 message_box_window || fail "no first-run message box"
# A real key press on the focused box: a key sent to the window alone
# (xdotool key --window) may still be queued when the menu opens below, and
# the menu would take it.
xdotool windowactivate --sync "$(message_box_window)" key Return
wait_for 10 no_message_box || fail "message box stays"

wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
read -r tx ty < <(tray_icon_centre)

xdotool mousemove "$tx" "$ty" click 3
wait_for 10 popup_menu_geometry || fail "right click opened no menu"
shot menu
# Exit is the last item of the general menu: Up from no item reaches it.
xdotool key Up Return
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Exit did not end the program"

[ -f "$REGISTRY" ] || fail "no settings file after Exit"
names=$(sed -n 's/^"\([^"]*\)"=.*/\1/p' "$REGISTRY" | tr '\n' '|')
expected='Menu|Settings|Size of rectangle|Style of rectangle|Compress|Width text|Delay|Xhotspot|Yhotspot|Compress Png|HWidth|HHeight|Left point|Right point|Top point|Bottom point|Size Undo|BmpJpgGifPng|Angle|Length arrow|HotFlag1|HotFlag2|HotFlag3|HotFlag4|HotFlag5|HotFlag6|Color rectangle|Color background|Color line|Color border|Color fon|Transparent Color|Pixelate block|Color redact|Path for file|Name for file|File for cursor|HotKey1|HotKey2|HotKey3|HotKey4|HotKey5|HotKey6|OCR language|'
[ "$names" = "$expected" ] || fail "settings file holds: $names"
grep -q '^"Menu"=dword:037fffff$' "$REGISTRY" || fail "Menu value"
grep -q '^"Settings"=dword:00000422$' "$REGISTRY" || fail "Settings value"
grep -q "^\"Path for file\"=\"$HOME/Pictures/\"$" "$REGISTRY" || fail "quick-save folder: $(grep Path "$REGISTRY")"
echo "tray menu and exit: ok"
