# A key binding of the compositor fires a capture: sway runs "orvex /c/s/x"
# on Ctrl+Shift+F9, which hands it to the running program; the picture is
# saved and the program goes on.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern fullscreen || fail "the pattern client did not show"
read -r pw ph dpr < "$E2E_WORK/pattern.ready"
scale=${SESSION_SCALE:-1}
pattern_png $((pw * scale)) $((ph * scale)) 0 0 "$E2E_WORK/expected.png"

orvex_start
wait_for 10 orvex_on_bus || fail "the program did not start"
swaymsg "bindsym Ctrl+Shift+F9 exec '$ORVEX_BIN' /c/s/x/tb" >/dev/null || fail "sway refused the binding"
wtype -M ctrl -M shift -k F9 -m shift -m ctrl || fail "wtype failed"
wait_for 10 test -f "$PICTURES/Screenshot.bmp" || fail "the binding saved nothing"
sleep 0.3
n=$(pixels_differ "$PICTURES/Screenshot.bmp" "$E2E_WORK/expected.png")
[ "$n" = 0 ] || fail "the capture differs from the screen in $n pixels"
orvex_running || fail "the running program ended"
wait_for 5 no_view || fail "a capture view stayed on the screen"
# Again: the program takes the next one as well.
wtype -M ctrl -M shift -k F9 -m shift -m ctrl
wait_for 10 test -f "$PICTURES/Screenshot1.bmp" || fail "the second press saved nothing"
echo "PASS"
