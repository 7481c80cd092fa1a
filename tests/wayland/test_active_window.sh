# Capture active window on sway: the focused window's frame (title bar and
# borders included) is cut from a copy of the desktop and shown centred for
# picking; "/ca/s/x" saves it.  The picture equals that part of the screen.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern window 300 200 Left || fail "the first window did not show"
left_pid=$PATTERN_PID
show_pattern window 300 200 Right || fail "the second window did not show"
PATTERN_PID="$PATTERN_PID $left_pid"
swaymsg '[title="Left"] focus' >/dev/null
sleep 0.5
scale=${SESSION_SCALE:-1}
grim "$E2E_WORK/before.png"
read -r fx fy fw fh < <(window_frame Left) || fail "sway does not list the window"

timeout 30 "$ORVEX_BIN" /ca/s/x >>"$E2E_WORK/orvex.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "orvex /ca/s/x ended with $rc"
f="$PICTURES/Screenshot.bmp"
[ -f "$f" ] || fail "nothing was saved"
read -r sw sh < <(identify -format '%w %h\n' "$f")
# The window's picture is saved without the one-pixel margin the view puts
# around it: one pixel in from the frame's corner, up to its far edge.
ew=$((fw * scale - 1)) eh=$((fh * scale - 1))
[ "$sw x $sh" = "$ew x $eh" ] || fail "the saved window is $sw x $sh, expected $ew x $eh (frame $fx,$fy ${fw}x$fh)"
convert "$E2E_WORK/before.png" -crop "${sw}x${sh}+$((fx * scale + 1))+$((fy * scale + 1))" +repage "$E2E_WORK/part.png"
n=$(pixels_differ "$f" "$E2E_WORK/part.png")
[ "$n" = 0 ] || fail "the saved window differs from the screen's in $n pixels"
echo "PASS"
