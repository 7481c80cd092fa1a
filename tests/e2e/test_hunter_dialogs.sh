# The Hunter stays above every other window, so what it opens must come
# above it: with quick saving off, Save shows "Save As" and then the PNG
# option dialog over the Hunter (placed where they open), and a mail program
# that fails is reported in a box over it.  On the way: a click on
# the tray icon brings the modal Hunter forward, and a held Ctrl+H (the key
# repeating) finishes the hunt once and nothing else.
. "$(dirname "$0")/lib.sh"

pics=$E2E_WORK/pics
mkdir -p "$pics"
# Quick saving off, PNG the default format, the window 210 x 274.
seed_registry "\"Path for file\"=\"$pics/\"" '"BmpJpgGifPng"=dword:00000003' \
  '"HWidth"=dword:000000d2' '"HHeight"=dword:00000112'
show_pattern || fail "the root window does not show the pattern"
# A mail composer that fails.
stand_in_mail_client "exit 4"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"

titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep .; }
# above A B: window A is stacked above window B.
above() {
  local list a b
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  a=$(printf '0x%x' "$1") b=$(printf '0x%x' "$2")
  awk -v a="$a" -v b="$b" '{ for (i = 1; i <= NF; i++) { if ($i == a) ia = i; if ($i == b) ib = i } }
                           END { exit !(ia > ib && ib > 0) }' <<<"$list"
}

tray_menu_choose 3
wait_for 5 hunter_window || fail "the tray's Hunter opened no window"
HUNTER=$(hunter_window)
off_taskbar() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 off_taskbar "$HUNTER" || fail "the Hunter is in the taskbar: $(xprop -id "$HUNTER" _NET_WM_STATE)"
# In the middle of the screen, where dialogs open.
read -r sw sh < <(screen_size)
xdotool windowmove "$HUNTER" $((sw / 2 - 105)) $((sh / 2 - 137))
sleep 0.5

# Another program has the focus; a click on the tray icon brings the
# Hunter forward.
xterm -geometry 40x10+100+100 -title other &
ORVEX_PIDS+=($!)
wait_for 5 titled other || fail "xterm shows no window"
xdotool windowactivate --sync "$(titled other)"
sleep 0.3
read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
hunter_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$HUNTER" ]; }
wait_for 5 hunter_active || fail "a tray click did not bring the Hunter forward"

# Ctrl+H held down while hunting: the first press finishes the hunt, the
# repeats do nothing.
click_in "$HUNTER" 14 13
wait_for 5 title_is "Hunter - to finish Ctrl+H" || fail "Capture did not start a hunt"
xdotool mousemove 400 300
sleep 0.3
xdotool keydown ctrl keydown h sleep 1.2 keyup h keyup ctrl
wait_for 5 title_is "Hunter" || fail "the held Ctrl+H did not finish the hunt"
sleep 0.5
title_is "Hunter" || fail "the held Ctrl+H started another hunt: $(xdotool getwindowname "$HUNTER")"

# save_as NAME: Save, then the name typed into "Save As" (which must stand
# over the Hunter; it opens in the pictures folder), then the PNG options
# (titled with the whole path, over the Hunter too) confirmed.
save_as() {
  click_in "$HUNTER" 14 40
  wait_for 5 titled "Save As" || fail "Save opened no save dialog"
  local dialog options
  dialog=$(titled "Save As")
  above "$dialog" "$HUNTER" || fail "the save dialog is behind the Hunter"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.5
  xdotool key Return
  wait_for 5 titled "$pics/$1" || fail "no PNG option dialog for $1"
  options=$(titled "$pics/$1")
  above "$options" "$HUNTER" || fail "the PNG option dialog is behind the Hunter"
  shot "options-$(basename "$1" .png)"
  xdotool key Return
}

save_as hunt.png
wait_for 5 test -s "$pics/hunt.png" || fail "Save wrote no hunt.png: $(ls "$pics")"
[ "$(identify -format '%w' "$pics/hunt.png")" -gt 100 ] || fail "hunt.png is $(identify "$pics/hunt.png")"

# Send e-mail with a failing composer: the box stands over the Hunter,
# which stays open afterwards.
click_in "$HUNTER" 92 40
wait_for 5 message_box_window || fail "no message about the failed e-mail"
box=$(message_box_window)
above "$box" "$HUNTER" || fail "the error box is behind the Hunter"
shot error-box
xdotool windowactivate --sync "$box" key Return
wait_for 5 no_message_box || fail "the message box stays"
hunter_window >/dev/null || fail "the Hunter closed with the error"
orvex_running || fail "orvex is not running"
echo "hunter dialogs: ok"
