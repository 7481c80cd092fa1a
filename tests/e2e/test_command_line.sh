# The command line: /c/s/x quick-saves the work area and ends; /f sends a
# part (edges swapped when reversed) and keeps the edges for a later Exit,
# while /x ends without writing any setting; a target file turns quick
# saving off and prepares the "Save As" dialog with its folder, name and
# format.  Without /woff the format's option dialog comes before writing.
# /? shows the command-line help, like every window of this tray program
# without a taskbar button.
. "$(dirname "$0")/lib.sh"

seed_registry
cp "$REGISTRY" "$E2E_WORK/seeded.reg"
show_pattern || fail "the root window does not show the pattern"
read -r sw sh < <(screen_size)
wh=$(work_area_height)
pics=$HOME/Pictures

# run_to_end ARGS...: the program must end by itself, successfully.
run_to_end() {
  timeout 30 "$ORVEX_BIN" "$@" >>"$E2E_WORK/orvex.log" 2>&1
  local rc=$?
  [ $rc -eq 124 ] && fail "orvex $* did not end by itself"
  [ $rc -eq 0 ] || fail "orvex $* ended with $rc"
}

# expect_picture FILE FORMAT REFERENCE: the file is of that format and holds
# exactly the reference's pixels.
expect_picture() {
  [ -f "$1" ] || fail "$1 was not written (Pictures holds: $(ls "$pics"))"
  local format size
  format=$(identify -format '%m' "$1") || fail "$1 is no picture"
  case "$format" in "$2"*) ;; *) fail "$1 is $format, expected $2" ;; esac
  size=$(identify -format '%wx%h' "$3")
  [ "$(identify -format '%wx%h' "$1")" = "$size" ] || fail "$1 is $(identify -format '%wx%h' "$1"), expected $size"
  local n; n=$(pixels_differ "$1" "$3")
  [ "$n" = 0 ] || fail "$1 differs from the screen in $n pixels"
}

registry_unchanged() {
  cmp -s "$REGISTRY" "$E2E_WORK/seeded.reg" || fail "the settings were written: $(diff "$E2E_WORK/seeded.reg" "$REGISTRY")"
}

# ---------------------------------------------------------------- /c/s/x
run_to_end /c/s/x
expect_picture "$pics/Screenshot.bmp" BMP "$E2E_WORK/pattern-work.png"
cp "$pics/Screenshot.bmp" "$E2E_WORK/first.bmp"
run_to_end /c/s/x
expect_picture "$pics/Screenshot1.bmp" BMP "$E2E_WORK/pattern-work.png"
cmp -s "$pics/Screenshot.bmp" "$E2E_WORK/first.bmp" || fail "the second run replaced Screenshot.bmp"
no_view || fail "a capture view stays on the screen"
registry_unchanged

# ---------------------------------------------------------------- /f with /x
run_to_end /f/woff/pl=10/pt=10/pr=110/pb=60/x
crop "$E2E_WORK/pattern.png" 100 50 10 10 "$E2E_WORK/part.png"
expect_picture "$pics/Screenshot2.bmp" BMP "$E2E_WORK/part.png"
registry_unchanged

# ---------------------------------------------------------------- /f, then Exit
# Reversed edges are swapped; Exit (Ctrl+X) stores them.
orvex_start /f/woff/pl=500/pr=100/pt=40/pb=20
crop "$E2E_WORK/pattern.png" 400 20 100 20 "$E2E_WORK/part2.png"
wait_for 10 test -s "$pics/Screenshot3.bmp" || fail "/f without /x wrote no Screenshot3.bmp"
sleep 0.5
expect_picture "$pics/Screenshot3.bmp" BMP "$E2E_WORK/part2.png"
orvex_running || fail "/f without /x ended the program"
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
for v in '"Left point"=dword:00000064' '"Right point"=dword:000001f4' '"Top point"=dword:00000014' \
         '"Bottom point"=dword:00000028'; do
  grep -qxF "$v" "$REGISTRY" || fail "Exit did not store $v: $(grep point "$REGISTRY" | tr '\n' ' ')"
done

# ---------------------------------------------------------------- /c/s with a target
mkdir -p "$E2E_WORK/pics"
before=$(ls "$pics")
orvex_start /c/s/woff "$E2E_WORK/pics/pic.png"
wait_for 10 xdotool search --onlyvisible --name '^Save As' || fail "no Save As dialog"
dialog=$(xdotool search --onlyvisible --name '^Save As' | head -1)
shot save-dialog
# The dialog starts in the target's folder with its name and the PNG filter:
# accepting it as it stands writes exactly the target.
xdotool windowactivate --sync "$dialog"
xdotool key Return
wait_for 10 test -s "$E2E_WORK/pics/pic.png" || fail "accepting the dialog wrote no pics/pic.png ($(ls "$E2E_WORK/pics"))"
sleep 0.5
expect_picture "$E2E_WORK/pics/pic.png" PNG "$E2E_WORK/pattern-work.png"
[ "$(ls "$pics")" = "$before" ] || fail "a target still quick-saved into Pictures"
orvex_running || fail "/c/s without /x ended the program"
wait_for 5 view_geometry || fail "the capture view is gone after saving"
xdotool key ctrl+x
wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "Ctrl+X did not end the program"
grep -qxF '"BmpJpgGifPng"=dword:00000003' "$REGISTRY" || fail "default format: $(grep BmpJpg "$REGISTRY")"
grep -qxF "\"Path for file\"=\"$E2E_WORK/pics/\"" "$REGISTRY" || fail "quick-save folder: $(grep 'Path for' "$REGISTRY")"
grep -qxF '"Name for file"="pic"' "$REGISTRY" || fail "quick-save name: $(grep 'Name for' "$REGISTRY")"
flags=$(sed -n 's/^"Settings"=dword:\(.*\)$/\1/p' "$REGISTRY")
[ $((16#$flags & 1)) -eq 0 ] || fail "quick saving stayed on with a target (Settings $flags)"

# ---------------------------------------------------------------- /f without /woff
# The format's option dialog comes first, captioned with the file's name;
# Cancel writes nothing, Save writes the part; either way /x ends.
seed_registry
for answer in Escape Return; do
  orvex_start /f/pl=10/pt=10/pr=110/pb=60/x
  wait_for 10 xdotool search --onlyvisible --name "^$pics/Screenshot4.bmp\$" ||
    fail "/f without /woff showed no option dialog captioned $pics/Screenshot4.bmp"
  [ -e "$pics/Screenshot4.bmp" ] && fail "Screenshot4.bmp was written before the option dialog ended"
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$pics/Screenshot4.bmp\$" | head -1)" key "$answer"
  wait_for 10 sh -c "! kill -0 $ORVEX_PID" || fail "/x did not end the program after $answer in the option dialog"
done
expect_picture "$pics/Screenshot4.bmp" BMP "$E2E_WORK/part.png"
[ -e "$pics/Screenshot5.bmp" ] && fail "Cancel in the option dialog still wrote a file"

# ---------------------------------------------------------------- /?
orvex_start '/?'
wait_for 10 xdotool search --onlyvisible --name '^Command Line Help' || fail "/? showed no help window"
help=$(xdotool search --onlyvisible --name '^Command Line Help' | head -1)
size=$(xwininfo -id "$help" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
[ "$size" = 382x312 ] || fail "the help window is $size"
wait_for 5 sh -c "xprop -id $help _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "the help window has a taskbar button ($(xprop -id "$help" _NET_WM_STATE))"
echo "command line: ok"
