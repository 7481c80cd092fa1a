# "Send e-mail" from the capture view, by Ctrl+M and by the view's menu,
# hands a quick save of the selection to xdg-email (a stand-in that records
# its arguments); each send removes the one before, and Exit removes the
# last.
. "$(dirname "$0")/lib.sh"

pics=$E2E_WORK/pics
mkdir -p "$pics"
seed_registry "\"Path for file\"=\"$pics/\"" '"BmpJpgGifPng"=dword:00000003'
show_pattern || fail "the root window does not show the pattern"
stand_in_mail_client "printf '%s\\n' \"\$@\" > '$E2E_WORK/mail-args'"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"

# A part with a rubber band, as a hand drags it; its interior starts one
# pixel in.
xdotool mousemove 400 300 mousedown 1
for x in 450 500 550 600; do xdotool mousemove $x 400; sleep 0.05; done
xdotool mousemove 600 450 mouseup 1
sleep 0.3
crop "$E2E_WORK/pattern-work.png" 199 149 401 301 "$E2E_WORK/selection.png"
attachment=$pics/Screenshot.png
printf '%s\n' --subject Picture --body 'Hello!' --attach "$attachment" > "$E2E_WORK/mail-expected"

# sent HOW: the stand-in got the attachment, which holds the selection.
sent() {
  wait_for 5 test -s "$E2E_WORK/mail-args" || fail "$1 did not start xdg-email"
  cmp -s "$E2E_WORK/mail-args" "$E2E_WORK/mail-expected" || fail "after $1 xdg-email got: $(cat "$E2E_WORK/mail-args")"
  local n
  n=$(pixels_differ "$attachment" "$E2E_WORK/selection.png")
  [ "$n" = 0 ] || fail "the attachment of $1 differs from the selection in $n pixels"
  rm -f "$E2E_WORK/mail-args"
}

ctrl_key m
sent Ctrl+M
# The view's menu: Undo capture, Save, Copy, Print, then Send e-mail (Paste
# is disabled with nothing on the clipboard, and the keys skip it).
xdotool mousemove 1100 600 click 3
wait_for 5 popup_menu_geometry || fail "right click on the view opened no menu"
menu_choose 5
sent "the menu's Send e-mail"
[ "$(ls "$pics")" = Screenshot.png ] || fail "the earlier attachment is still there: $(ls "$pics")"

xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
[ ! -e "$attachment" ] || fail "Exit left the attachment behind"
echo "send e-mail: ok"
