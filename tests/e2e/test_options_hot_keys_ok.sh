# Hot keys after the Options dialog's OK, on the real desktop, while another
# program holds Ctrl+X when orvex starts (so Exit has no key):
# - Send to file and Options swap keys in one OK (Ctrl+O and Ctrl+G): both
#   work afterwards.
# - Exit given Ctrl+G as well: OK refuses with a message and the dialog stays
#   open; nothing changes.
# - The other program lets Ctrl+X go: it does not exit until an OK with
#   nothing changed takes the key.
. "$(dirname "$0")/lib.sh"

# Quick saving on, so that Send to file writes without asking.
seed_registry '"Left point"=dword:00000000' '"Top point"=dword:00000000' \
              '"Right point"=dword:00000040' '"Bottom point"=dword:00000030'
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:00000423/' "$REGISTRY"
pics=$HOME/Pictures

coproc HOLDER { python3 "$(dirname "$0")/hold_key.py" x ctrl; }
holder_pid=$HOLDER_PID
trap 'kill $holder_pid 2>/dev/null; cleanup_orvex' EXIT
read -r -t 10 said <&"${HOLDER[0]}"
[ "$said" = holding ] || fail "the other program could not take Ctrl+X"

orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer

options_shown() { window_geometry "Options..."; }
options_gone() { ! options_shown >/dev/null; }

# open_options KEY: the dialog from its hot key; leaves its corner in dx dy.
open_options() {
  xdotool key "$1"
  wait_for 10 options_shown || fail "$1 opened no Options dialog"
  sleep 0.5
  read -r dx dy _ _ < <(options_shown)
}

hot_keys_page() {
  # The page tree is the dialog's left column; "h" there finds "HotKeys".
  xdotool mousemove $((dx + 30)) $((dy + 20)) click 1
  sleep 0.3
  xdotool key h
  sleep 0.5
}

# choose_key ROW_Y LETTER: picks LETTER in the key list of the hot-key row
# whose list is ROW_Y below the dialog's corner (96 PPI).
choose_key() {
  xdotool mousemove $((dx + 376)) $((dy + $1)) click 1
  sleep 0.5
  xdotool key "$2" Return
  sleep 0.3
}

# ---------------------------------------------------------------- a swap
open_options ctrl+o
hot_keys_page
choose_key 175 o # Send to file: Ctrl+O
choose_key 226 g # Options: Ctrl+G
shot swap
xdotool key Return
wait_for 5 options_gone || fail "Return did not close the dialog after the swap"
xdotool key ctrl+o
wait_for 10 test -s "$pics/Screenshot.bmp" || fail "after the swap Ctrl+O does not send to file"
open_options ctrl+g

# ---------------------------------------------------------------- a duplicate
hot_keys_page
choose_key 278 g # Exit: Ctrl+G, as Options
xdotool key Return
wait_for 5 message_box_window || fail "OK with one key for two commands showed no message"
sleep 0.3
shot duplicate
options_shown >/dev/null || fail "the dialog closed although two commands had one key"
xdotool key Return
wait_for 5 no_message_box || fail "the message did not close"
options_shown >/dev/null || fail "closing the message closed the dialog"
xdotool key Escape
wait_for 5 options_gone || fail "Esc did not cancel the dialog"

# ---------------------------------------------------------------- a key set free
echo >&"${HOLDER[1]}"
wait "$holder_pid" 2>/dev/null
xdotool key ctrl+x
sleep 1.5
orvex_running || fail "Ctrl+X ended the program before OK took the key"
open_options ctrl+g
xdotool key Return
wait_for 5 options_gone || fail "Return did not close the dialog"

: >"$REGISTRY"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" ||
  fail "after OK, Ctrl+X (let go by the other program) still does not end the program"
for line in '"HotKey3"="O"' '"HotKey5"="G"' '"HotKey6"="X"'; do
  grep -qxF "$line" "$REGISTRY" || fail "Exit did not write $line"
done
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/swap.png" "$E2E_WORK/duplicate.png" "$E2E_SHOTS/"
echo "options hot keys after OK: ok"
