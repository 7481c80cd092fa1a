# Picks a stamp with Alt and a drag on a desktop capture, puts it down with a
# click elsewhere and checks the quick-saved picture: the stamped block holds
# the picked pixels, everything around it keeps the pattern.  Alt is held
# down before the press and let go after the release, with pauses, as a user
# does it.  E2E_SHOTS=DIR keeps a picture of the toolbox with the stamp.
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/.
start_capture_with_toolbox '"Settings"=dword:00000423'

# Expand, then Stamp (the sixth tool button).
expand_toolbox
click_in "$TOOLBOX" 15 233

# Alt + drag from (600, 300) to (640, 330): the stamp is (601, 301) to
# (640, 330), 39 x 29 pixels.
xdotool mousemove 600 300
sleep 0.2
xdotool keydown alt
sleep 0.2
xdotool mousedown 1
sleep 0.1
for x in 610 620 630 640; do xdotool mousemove $x $((300 + (x - 600) * 3 / 4)); sleep 0.05; done
sleep 0.1
xdotool mouseup 1
sleep 0.2
xdotool keyup alt
sleep 0.3
view_geometry | grep -q '^0 0 ' || fail "the view moved: $(view_geometry)"
# E2E_SHOTS=DIR keeps a picture of the toolbox showing the stamp.
if [ -n "${E2E_SHOTS:-}" ]; then
  read -r fx fy fw fh < <(frame_geometry "$TOOLBOX")
  shot picked
  crop "$E2E_WORK/picked.png" "$fw" "$fh" "$fx" "$fy" "$E2E_SHOTS/toolbox-stamp.png"
fi

# A plain click puts the stamp down with its top-left corner there.
xdotool mousemove 800 500
sleep 0.2
xdotool click 1
sleep 0.3
no_message_box || fail "stamping asked for a stamp first: the pick did not happen"
ctrl_key s
pics=$HOME/Pictures
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
saved="$pics/Screenshot.bmp"
pattern="$E2E_WORK/pattern-work.png"

crop "$saved" 39 29 800 500 "$E2E_WORK/stamped.png"
crop "$pattern" 39 29 601 301 "$E2E_WORK/picked.png"
n=$(pixels_differ "$E2E_WORK/stamped.png" "$E2E_WORK/picked.png")
[ "$n" = 0 ] || fail "the stamped block differs from the picked pixels in $n pixels"
# Around it (and at the picked place) the picture is the pattern.
blank "$saved" "$E2E_WORK/saved-rest.png" "800 500 39 29"
blank "$pattern" "$E2E_WORK/pattern-rest.png" "800 500 39 29"
n=$(pixels_differ "$E2E_WORK/saved-rest.png" "$E2E_WORK/pattern-rest.png")
[ "$n" = 0 ] || fail "outside the stamp the saved picture differs from the screen in $n pixels"
