# The screenshot depository on the private desktop: with the depository on,
# Copy adds a thumbnail to "Depository for screenshots" (Ctrl+D beside the
# capture view); a click on the thumbnail puts that picture on the clipboard
# and a click beside it empties the clipboard; Print sends the chosen
# picture to the printing path; opened from the tray the window is modal and
# Print Screen captures nothing until it is closed, and captures again
# afterwards.
. "$(dirname "$0")/../lib.sh"

# Quick saving off, sound on, the depository on (0x80).
seed_registry
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:000004a2/' "$REGISTRY"
show_pattern || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
park_pointer

depository_window() {
  xdotool search --onlyvisible --name '^Depository for screenshots$' 2>/dev/null | head -1 | grep .
}
no_depository() { ! depository_window >/dev/null; }
clipboard_png() {
  xclip -selection clipboard -t image/png -o >"$E2E_WORK/$1.png" 2>/dev/null && [ -s "$E2E_WORK/$1.png" ]
}
clipboard_empty() { ! xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^image/'; }

# The first slot's picture (165 x 100 at (12, 6) of the strip, below the
# tool bar) and a point of the strip beside every slot (96 PPI).
SLOT0_X=90 SLOT0_Y=90
BESIDE_X=190 BESIDE_Y=90
PRINT_X=40 PRINT_Y=14 # ButPrint, the second tool button

# ---------------------------------------------------------------- copy
xdotool key Print
wait_for 5 view_geometry || fail "Print showed no capture view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
xdotool mousemove 300 200 mousedown 1 mousemove 400 250 sleep 0.1 mousemove 500 300 sleep 0.2 mouseup 1
park_pointer
sleep 0.3
ctrl_key c
wait_for 5 clipboard_png copied || fail "Copy put no picture on the clipboard"
ctrl_key d
wait_for 5 depository_window || fail "Ctrl+D showed no depository beside the view"
DEPO=$(depository_window)
shot with-slot
read -r dx dy dw dh < <(client_geometry "$DEPO")
thumb=$(pixel_at "$E2E_WORK/with-slot.png" $((dx + SLOT0_X)) $((dy + SLOT0_Y)))
[ "$thumb" != "$(pixel_at "$E2E_WORK/with-slot.png" $((dx + BESIDE_X)) $((dy + BESIDE_Y)))" ] ||
  fail "the depository shows no thumbnail where the first slot is"

# ---------------------------------------------------------------- choose
click_in "$DEPO" "$BESIDE_X" "$BESIDE_Y"
wait_for 5 clipboard_empty || fail "a click beside the slots left a picture on the clipboard"
click_in "$DEPO" "$SLOT0_X" "$SLOT0_Y"
wait_for 5 clipboard_png chosen || fail "a click on the thumbnail put no picture on the clipboard"
n=$(pixels_differ "$E2E_WORK/chosen.png" "$E2E_WORK/copied.png")
[ "$n" = 0 ] || fail "the chosen picture differs from the copied one in $n pixels"

# ---------------------------------------------------------------- print
click_in "$DEPO" "$PRINT_X" "$PRINT_Y"
wait_for 10 message_box_window || wait_for 5 xdotool search --onlyvisible --name '^Print' ||
  fail "Print in the depository opened no print dialog"
xdotool key Escape
sleep 0.5

# ---------------------------------------------------------------- modal from the tray
ctrl_key u
wait_for 5 no_view || fail "Undo capture left the view on the screen"
wait_for 5 no_depository || fail "the depository stayed open after the capture ended"
tray_menu_choose "${DEPOSITORY_ITEM:-6}" # the enabled items before it: capture, window, Hunter, send, options
wait_for 5 depository_window || fail "the tray menu's Screenshot Depository showed no window"
xdotool key Print
sleep 2
no_view || fail "Print captured while the depository was open from the tray"
xdotool windowclose "$(depository_window)" 2>/dev/null || xdotool key --window "$(depository_window)" alt+F4
wait_for 5 no_depository || fail "the depository did not close"
sleep 0.5
xdotool key Print
wait_for 5 view_geometry || fail "after the depository closed Print captured nothing"
orvex_running || fail "orvex is not running"
echo "depository: ok"
