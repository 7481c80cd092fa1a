# The Gamma dialog's track bar worked from the keyboard on the private
# desktop: a click on its channel gives it the focus; a held Right arrow (the
# X server's own auto-repeat), End and one Left then move it to position 47,
# and Enter ends the dialog with OK, which applies gamma 4.9 to the selected
# part.  The quick-saved picture shows it.  E2E_SHOTS=DIR keeps a picture of
# the dialog with the focused track bar.
. "$(dirname "$0")/lib.sh"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/.
start_capture_with_toolbox '"Settings"=dword:00000423'
pics=$HOME/Pictures
pattern="$E2E_WORK/pattern-work.png"

GOODIES_X=15 GOODIES_Y=301    # ButGoody among the tool buttons
GAMMA_SET_X=92 GAMMA_SET_Y=280 # BGcorrSet, the "..." beside "Gamma"
CHANNEL_X=266 CHANNEL_Y=151    # GCorr's channel near its right end

gamma_window() { xdotool search --onlyvisible --name '^Gamma$' 2>/dev/null | head -1 | grep .; }
no_gamma_window() { ! gamma_window >/dev/null; }

# The part 301..499 x 201..299, clear of the toolbox.
xdotool mousemove 300 200 mousedown 1
for x in 350 400 450 500; do xdotool mousemove $x 300; sleep 0.05; done
xdotool mouseup 1
sleep 0.3
expand_toolbox
click_in "$TOOLBOX" "$GOODIES_X" "$GOODIES_Y"
click_in "$TOOLBOX" "$GAMMA_SET_X" "$GAMMA_SET_Y"
wait_for 5 gamma_window || fail "\"...\" beside Gamma opened no dialog"
gw=$(gamma_window)
sleep 0.5

click_in "$gw" "$CHANNEL_X" "$CHANNEL_Y"
# Held long enough for the server to repeat it.
xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.3
xdotool key End
sleep 0.2
xdotool key Left
sleep 0.3
if [ -n "${E2E_SHOTS:-}" ]; then
  read -r dx dy dw dh < <(client_geometry "$gw")
  shot dialog
  crop "$E2E_WORK/dialog.png" "$dw" "$dh" "$dx" "$dy" "$E2E_SHOTS/gamma-dialog.png"
fi
xdotool key Return
wait_for 5 no_gamma_window || fail "Enter did not end the Gamma dialog"
sleep 0.3

ctrl_key s
wait_for 5 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
part=$pics/Screenshot.bmp
[ "$(identify -format '%w x %h' "$part")" = "199 x 99" ] || fail "the saved part is $(identify -format '%w x %h' "$part")"
# gamma((47 + 2) / 10): v' = trunc(255 (v / 255)^(1 / 4.9) + 0.5) per byte.
expect_gamma() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  awk -v r="$r" -v g="$g" -v b="$b" 'function f(v) { return int(255 * (v / 255) ^ (1 / 4.9) + 0.5) }
    BEGIN { printf "%d,%d,%d\n", f(r), f(g), f(b) }'
}
for p in "0 0" "99 49" "198 98"; do
  read -r x y <<<"$p"
  want=$(expect_gamma "$(pixel_at "$pattern" $((301 + x)) $((201 + y)))")
  got=$(pixel_at "$part" "$x" "$y")
  [ "$got" = "$want" ] || fail "at $x,$y of the part the picture shows $got, gamma 4.9 of the screen gives $want"
done
orvex_running || fail "orvex is not running"
