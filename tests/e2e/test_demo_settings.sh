# The settings scripts/run.sh gives its command-line demo hold the defaults
# (what a first start writes at Exit) apart from where the capture goes, so
# the demo's PNG is compressed like any other.
. "$(dirname "$0")/lib.sh"

# What a first start writes at Exit.
orvex_start
wait_for 10 message_box_window || fail "no first-run message box"
xdotool windowactivate --sync "$(message_box_window)" key Return
wait_for 10 no_message_box || fail "message box stays"
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
[ -f "$REGISTRY" ] || fail "no settings file after Exit"

demo=$E2E_WORK/demo-config
bash "$ORVEX_SOURCE/scripts/demo-settings.sh" "$demo" "$E2E_WORK/out"
demo_file="$demo/Tessaly 3.6/registry.reg"
grep -qxF "\"Path for file\"=\"$E2E_WORK/out/\"" "$demo_file" || fail "demo folder: $(grep 'Path for' "$demo_file")"
grep -qxF '"Name for file"="cli-demo"' "$demo_file" || fail "demo name: $(grep 'Name for' "$demo_file")"
grep -qxF '"BmpJpgGifPng"=dword:00000003' "$demo_file" || fail "demo format: $(grep BmpJpg "$demo_file")"

# Apart from those three and the screen's edges (left out, so that they
# follow the screen), the same values.
others() {
  grep -v -e '^"Path for file"=' -e '^"Name for file"=' -e '^"BmpJpgGifPng"=' -e ' point"=' "$1" | sort
}
diff <(others "$REGISTRY") <(others "$demo_file") >"$E2E_WORK/diff" ||
  fail "the demo's settings differ from the defaults: $(cat "$E2E_WORK/diff")"

# The demo itself: a compressed PNG, and the program ends by itself.
mkdir -p "$E2E_WORK/out"
XDG_CONFIG_HOME=$demo timeout 30 "$ORVEX_BIN" /c/s/x 2>"$E2E_WORK/stderr" || fail "the demo ended with $?: $(cat "$E2E_WORK/stderr")"
png=$E2E_WORK/out/cli-demo.png
[ -s "$png" ] || fail "the demo wrote no out/cli-demo.png"
read -r sw sh < <(screen_size)
raw=$((sw * $(work_area_height) * 3))
size=$(stat -c %s "$png")
[ "$size" -lt $((raw / 4)) ] || fail "the demo's PNG is $size bytes for $raw bytes of pixels: not compressed"
echo "ok"
