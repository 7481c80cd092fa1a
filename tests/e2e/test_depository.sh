# The screenshot depository on the private desktop.
# - With "Activate Screenshot Depository" on, Copy adds a thumbnail to
#   "Depository for screenshots" (Ctrl+D beside the capture view); a second
#   copy adds a second one.
# - A click on a thumbnail puts that picture on the clipboard (also a double
#   click, press and release twice); a click beside the slots empties it.
# - Print sends the chosen picture through the print dialog (Print to File,
#   no print system here) and the position and size preview to a PDF.
# - Opened from the tray the window is modal: Print Screen reaches other
#   programs meanwhile and captures nothing, a click on the tray icon brings
#   the window forward, and once it is closed Print Screen captures, also
#   when another program held the key at start and has let it go since.
. "$(dirname "$0")/lib.sh"

# Quick saving off, sound on, the depository on (0x80).  No print system
# answers: the print dialog offers only the PDF file.
export CUPS_SERVER=$E2E_WORK/no-print-system.sock
seed_registry
sed -i 's/^"Settings"=dword:00000422$/"Settings"=dword:000004a2/' "$REGISTRY"
show_pattern || fail "the root window does not show the pattern"
# Another program holds Print Screen while orvex starts.
coproc HOLDER { python3 "$(dirname "$0")/hold_key.py" Print; }
holder_pid=$HOLDER_PID
trap 'kill $holder_pid 2>/dev/null; cleanup_orvex' EXIT
read -r -t 10 said <&"${HOLDER[0]}"
[ "$said" = holding ] || fail "the other program could not take Print Screen"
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
same_picture() {
  local n
  n=$(pixels_differ "$E2E_WORK/$1.png" "$E2E_WORK/$2.png")
  [ "$n" = 0 ] || fail "$3: the pictures differ in $n pixels"
}
size_of() { identify -format '%w %h' "$1"; }

# Client points at 96 PPI: the first slot's picture (165 x 100 at (10, 4)
# of the strip, below the tool bar), the second slot's (124 pixels lower),
# a point of the strip beside every slot, and Print (the second button).
SLOT0_X=90 SLOT0_Y=90
SLOT1_X=90 SLOT1_Y=214
BESIDE_X=190 BESIDE_Y=300
PRINT_X=44 PRINT_Y=14

# drag X1 Y1 X2 Y2: a selection dragged on the capture view.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) sleep 0.1 \
    mousemove "$3" "$4" sleep 0.2 mouseup 1
  park_pointer
  sleep 0.3
}

# ---------------------------------------------------------------- two copies
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no capture view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
drag 300 200 500 300
ctrl_key c
wait_for 5 clipboard_png copied1 || fail "Copy put no picture on the clipboard"
drag 600 400 700 650
ctrl_key c
second_copied() { clipboard_png copied2 && [ "$(size_of "$E2E_WORK/copied2.png")" = "99 249" ]; }
wait_for 5 second_copied || fail "the second Copy put no 99 x 249 picture on the clipboard"
ctrl_key d
wait_for 5 depository_window || fail "Ctrl+D showed no depository beside the view"
DEPO=$(depository_window)
sleep 0.5
off_taskbar() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 off_taskbar "$DEPO" || fail "the depository is in the taskbar: $(xprop -id "$DEPO" _NET_WM_STATE)"
shot with-slots
# Client points at 96 PPI grow with the desktop's scale, as click_in's do.
s=${QT_SCALE_FACTOR:-1}
read -r dx dy _ _ < <(client_geometry "$DEPO")
beside=$(pixel_at "$E2E_WORK/with-slots.png" $((dx + BESIDE_X * s)) $((dy + BESIDE_Y * s)))
for slot in "$SLOT0_X $SLOT0_Y" "$SLOT1_X $SLOT1_Y"; do
  set -- $slot
  [ "$(pixel_at "$E2E_WORK/with-slots.png" $((dx + $1 * s)) $((dy + $2 * s)))" != "$beside" ] ||
    fail "the depository shows no thumbnail at ($1, $2)"
done

# ---------------------------------------------------------------- choose
click_in "$DEPO" "$BESIDE_X" "$BESIDE_Y"
wait_for 5 clipboard_empty || fail "a click beside the slots left a picture on the clipboard"
click_in "$DEPO" "$SLOT0_X" "$SLOT0_Y"
wait_for 5 clipboard_png chosen1 || fail "a click on the first thumbnail put no picture on the clipboard"
same_picture chosen1 copied1 "the first thumbnail"
# A double click, as a hand makes it, on the second one.
read -r dx dy _ _ < <(client_geometry "$DEPO")
xdotool mousemove $((dx + SLOT1_X * s)) $((dy + SLOT1_Y * s)) click --repeat 2 --delay 80 1
sleep 0.3
wait_for 5 clipboard_png chosen2 || fail "a double click on the second thumbnail put no picture on the clipboard"
same_picture chosen2 copied2 "the second thumbnail"

# ---------------------------------------------------------------- print
click_in "$DEPO" "$PRINT_X" "$PRINT_Y"
print_dialog() { window_geometry "Print" >/dev/null; }
wait_for 10 print_dialog || fail "Print in the depository opened no print dialog"
sleep 0.5
# "Print to File (PDF)" is the last printer; the output file two stops on.
xdotool key End
sleep 0.3
xdotool key Tab Tab
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 5 "$E2E_WORK/chosen.pdf"
sleep 0.2
xdotool key Return
PREVIEW_TITLE="Configuration of a screenshot's position and a size for printing"
preview_window() { xdotool search --onlyvisible --name "^$PREVIEW_TITLE\$" 2>/dev/null | head -1 | grep .; }
wait_for 10 preview_window || fail "Print in the print dialog opened no preview"
sleep 0.5
xdotool key Return
wait_for 10 test -s "$E2E_WORK/chosen.pdf" || fail "the print to a file wrote no PDF"
if command -v pdfinfo >/dev/null; then
  pdfinfo "$E2E_WORK/chosen.pdf" | grep -q '^Pages: *1$' || fail "the PDF is not one page: $(pdfinfo "$E2E_WORK/chosen.pdf")"
fi

# ---------------------------------------------------------------- modal from the tray
ctrl_key u
wait_for 5 no_view || fail "Undo capture left the view on the screen"
wait_for 5 no_depository || fail "the depository stayed open after the capture ended"
# The other program lets Print Screen go; refused at start, it is not ours.
echo >&"${HOLDER[1]}"
wait_for 5 sh -c "! kill -0 $holder_pid" || fail "the other program did not end"
xdotool key Print
sleep 1
no_view || fail "Print captured though it was refused at start"
# Enabled items before it: capture, window, Hunter, send, options.
tray_menu_choose 6
wait_for 5 depository_window || fail "the tray menu's Screenshot Depository showed no window"
DEPO=$(depository_window)
sleep 0.5
wait_for 5 off_taskbar "$DEPO" || fail "the modal depository is in the taskbar"

# Another program gets Print Screen meanwhile, and nothing is captured.
xev -geometry 300x200+700+300 -event keyboard >"$E2E_WORK/xev.log" 2>&1 &
ORVEX_PIDS+=($!)
wait_for 5 xdotool search --name 'Event Tester' || fail "xev shows no window"
XEV=$(xdotool search --name 'Event Tester' | head -1)
xdotool windowactivate --sync "$XEV"
sleep 0.3
xdotool key Print
xev_got_print() { grep -q 'keysym 0xff61, Print' "$E2E_WORK/xev.log"; }
wait_for 5 xev_got_print || fail "while the depository was open, Print did not reach another program"
sleep 1
no_view || fail "Print captured while the depository was open from the tray"

# A click on the tray icon brings the modal window forward.
read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
depository_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$DEPO" ]; }
wait_for 5 depository_active || fail "a tray click did not bring the depository forward (active: $(xdotool getactivewindow))"
park_pointer
xdotool key Print
sleep 1
no_view || fail "Print captured while the depository was open from the tray"

# Closed as a user closes it, the hot keys are the program's again.
xdotool windowactivate --sync "$DEPO" key alt+F4
wait_for 5 no_depository || fail "the depository did not close"
sleep 0.5
xdotool windowactivate --sync "$XEV"
sleep 0.3
before=$(grep -c 'keysym 0xff61, Print' "$E2E_WORK/xev.log")
xdotool key Print
wait_for 5 view_geometry || fail "after the depository closed Print captured nothing"
[ "$(grep -c 'keysym 0xff61, Print' "$E2E_WORK/xev.log")" = "$before" ] ||
  fail "after the depository closed Print still reached the other program"
orvex_running || fail "orvex is not running"
echo "depository: ok"
