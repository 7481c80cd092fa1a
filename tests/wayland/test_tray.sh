# The tray icon on a Wayland bar: it registers as a status notifier item
# with the bar's watcher, with the program's tooltip; the bar's right click
# (ContextMenu) opens the tray menu as a small floating window, and its Exit
# ends the program, which takes its icon away.
. "$(dirname "$0")/lib.sh"

seed_registry
orvex_start
wait_for 10 orvex_on_bus || fail "the program did not start"
has_tray_item() { [ -n "$(tray_items)" ]; }
wait_for 10 has_tray_item || fail "no tray icon registered with the bar's watcher"
item=$(tray_items | head -1)
dest=${item%%/*} path=/${item#*/}
tip=$(dbus-send --session --print-reply --dest="$dest" "$path" org.freedesktop.DBus.Properties.Get \
  string:org.kde.StatusNotifierItem string:ToolTip)
echo "$tip" | grep -q 'Tessaly v.3.6' || fail "the tooltip is not the program's: $tip"

menu_frame() {
  sway_windows | awk -F'\t' '$1 == "orvex" && $2 == "Tessaly" && $3 == 0 { print $5, $6, $7, $8; found = 1 } END { exit !found }'
}
dbus-send --session --print-reply --dest="$dest" "$path" org.kde.StatusNotifierItem.ContextMenu \
  int32:1590 int32:890 >/dev/null || fail "the icon does not take the bar's right click"
wait_for 5 menu_frame || fail "the right click opened no menu"
sleep 0.5
read -r mx my mw mh < <(menu_frame)
[ "$mw" -lt 800 ] || fail "the menu is stretched over the screen: $mw x $mh"
# Exit is the last item.
pointer "move $((mx + 40)) $((my + mh - 12))" click
for _ in $(seq 50); do orvex_running || break; sleep 0.1; done
orvex_running && fail "Exit from the tray menu did not end the program"
wait "$ORVEX_PID"
rc=$?
[ $rc -eq 0 ] || fail "the program ended with $rc"
no_tray_item() { [ -z "$(tray_items)" ]; }
wait_for 5 no_tray_item || fail "the icon stayed in the bar: $(tray_items)"
echo "PASS"
