# A second start hands its switches to the running program and ends with
# its status: "orvex /c/s/x" makes the running program capture and save, ends
# with 0, and the first keeps running without a view left on the screen.
# While a capture is shown a second start is refused with status 1 and a
# reason.  With no program running, "/c/s/x" runs as a program of its own.
. "$(dirname "$0")/lib.sh"

seed_registry
show_pattern fullscreen || fail "the pattern client did not show"
read -r pw ph dpr < "$E2E_WORK/pattern.ready"
scale=${dpr%.*}
W=$((pw * scale)) H=$((ph * scale))
pattern_png "$W" "$H" 0 0 "$E2E_WORK/expected.png"

orvex_start
wait_for 10 orvex_on_bus || fail "the program did not take its name on the session bus"

# ---------------------------------------------------------------- /c/s/x handed over
start=$(date +%s%N)
timeout 30 "$ORVEX_BIN" /c/s/x/tb >"$E2E_WORK/second.out" 2>&1
rc=$?
[ $rc -eq 124 ] && fail "the second start did not end"
[ $rc -eq 0 ] || fail "the second start ended with $rc: $(cat "$E2E_WORK/second.out")"
echo "second start took $(( ($(date +%s%N) - start) / 1000000 )) ms"
orvex_running || fail "the running program ended"
[ -f "$PICTURES/Screenshot.bmp" ] || fail "nothing was saved (Pictures: $(ls "$PICTURES"))"
n=$(pixels_differ "$PICTURES/Screenshot.bmp" "$E2E_WORK/expected.png")
[ "$n" = 0 ] || fail "the saved capture differs from the screen: $n"
wait_for 5 no_view || fail "the capture view stayed on the screen after /x"
[ "$(tray_items | wc -l)" = 1 ] || fail "more than one tray icon: $(tray_items)"

# ---------------------------------------------------------------- busy
timeout 30 "$ORVEX_BIN" /c/tb >"$E2E_WORK/second.out" 2>&1 || fail "orvex /c handed over failed: $?"
wait_for 5 view_shown || fail "orvex /c showed no capture view"
timeout 30 "$ORVEX_BIN" /c/s/x >"$E2E_WORK/busy.out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a second start while a capture is shown ended with $rc"
grep -q 'busy' "$E2E_WORK/busy.out" || fail "no reason was given: $(cat "$E2E_WORK/busy.out")"
[ ! -f "$PICTURES/Screenshot1.bmp" ] || fail "the refused start saved a picture"
orvex_running || fail "the running program ended"

# ---------------------------------------------------------------- on its own
kill "$ORVEX_PID"
wait "$ORVEX_PID" 2>/dev/null
wait_for 5 sh -c '! dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.orvex.Tessaly | grep -q "boolean true"' ||
  fail "the name stayed on the bus"
timeout 30 "$ORVEX_BIN" /c/s/x/tb >>"$E2E_WORK/orvex.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "orvex /c/s/x on its own ended with $rc"
n=$(pixels_differ "$PICTURES/Screenshot1.bmp" "$E2E_WORK/expected.png")
[ "$n" = 0 ] || fail "the capture of the program on its own differs from the screen: $n"
echo "PASS"
