# Printing on a desktop scaled by 2, with no print system at all: the print
# dialog still offers Print to File.  The whole capture (1600 x 874 device
# pixels, 192 of them to the inch) wants 10000 x 5462 printer pixels at
# 1200 dpi and is fitted to the printable width, 9583 x 5234, keeping its
# shape; as wide as the area, it moves only up and down.  A drag that starts
# at an odd device pixel moves it by whole preview pixels, and the PDF,
# rendered at 1200 dpi, holds the capture's own pixels at that place.
. "$(dirname "$0")/lib.sh"
command -v pdftoppm >/dev/null || { echo "SKIP: pdftoppm is not installed (poppler-utils)"; exit 77; }

export QT_SCALE_FACTOR=2
# No print system: nothing answers on this socket.
export CUPS_SERVER=$E2E_WORK/no-print-system.sock

PREVIEW_TITLE="Configuration of a screenshot's position and a size for printing"
preview_window() { xdotool search --onlyvisible --name "^$PREVIEW_TITLE\$" 2>/dev/null | head -1 | grep .; }
no_preview() { ! preview_window >/dev/null; }
print_dialog() { window_geometry "Print" >/dev/null; }

seed_registry
show_pattern 13 || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
park_pointer 900 600
sleep 0.5

ctrl_key p
wait_for 10 print_dialog || fail "Ctrl+P opened no print dialog without a print system"
sleep 0.5
xdotool key End
sleep 0.3
xdotool key Tab Tab
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 5 "$E2E_WORK/scaled.pdf"
sleep 0.2
xdotool key Return
wait_for 10 preview_window || fail "Print in the print dialog opened no preview"
PREVIEW=$(preview_window)
sleep 0.5
shot preview
[ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$E2E_WORK/preview.png" "$E2E_SHOTS/preview-scale2.png"

# The picture's corner lies at 15,15 of the client area (30,30 in device
# pixels).  Press at an odd device pixel, move by odd steps.
read -r cx cy cw ch < <(client_geometry "$PREVIEW")
x0=41 y0=41
xdotool mousemove $((cx + x0)) $((cy + y0)) mousedown 1
sleep 0.1
for _ in $(seq 1 11); do
  xdotool mousemove_relative -- 7 11
  sleep 0.02
done
sleep 0.1
xdotool mouseup 1
sleep 0.3
shot preview-dragged
# Whole preview pixels: an odd device pixel lies half-way between two, and
# the toolkit may hand it over rounded up or as it is (then taken down);
# either way press and release agree, so the move is one of these two.
dy_up=$(((y0 + 121 + 1) / 2 - (y0 + 1) / 2))
dy_down=$(((y0 + 121) / 2 - y0 / 2))
xdotool key Return
wait_for 5 no_preview || fail "OK left the preview open"
wait_for 10 test -s "$E2E_WORK/scaled.pdf" || fail "Print to File wrote no PDF"

W=9583 H=5234
# Where the picture's top lies on paper, from a strip down its left edge.
pdftoppm -r 1200 -x 200 -y 0 -W 40 -H 3000 -png -singlefile "$E2E_WORK/scaled.pdf" "$E2E_WORK/strip" ||
  fail "pdftoppm could not render the PDF"
IFS='x+' read -r _ _ _ ink < <("$IM_CONVERT" "$E2E_WORK/strip.png" -format '%@' info:)
dy=
for d in "$dy_up" "$dy_down"; do
  [ $((ink - (167 + d * 26))) -ge -1 ] && [ $((ink - (167 + d * 26))) -le 1 ] && dy=$d
done
[ -n "$dy" ] || fail "the picture's top is printed at $ink, not $((167 + dy_up * 26)) or $((167 + dy_down * 26))"
top=$((167 + dy * 26))
# The top-left 100 x 100 pixels of the capture: 599 x 599 printer pixels,
# starting at the printable area's left edge.
pdftoppm -r 1200 -x $((167 - 40)) -y $((top - 40)) -W 680 -H 680 -png -singlefile "$E2E_WORK/scaled.pdf" \
  "$E2E_WORK/corner" || fail "pdftoppm could not render the PDF"
box=$("$IM_CONVERT" "$E2E_WORK/corner.png" -format '%@' info:)
IFS='x+' read -r w h x y <<<"$box"
[ "$x" -ge 39 ] && [ "$x" -le 41 ] && [ "$y" -ge 39 ] && [ "$y" -le 41 ] ||
  fail "the picture starts at $x,$y of the rendered corner, expected 40,40 (moved by $dy preview pixels, not sideways)"
"$IM_CONVERT" "$E2E_WORK/corner.png" -crop 599x599+40+40 +repage -sample '100x100!' "$E2E_WORK/corner-pixels.png"
crop "$E2E_WORK/pattern-work.png" 100 100 0 0 "$E2E_WORK/corner-expected.png"
n=$(pixels_differ "$E2E_WORK/corner-pixels.png" "$E2E_WORK/corner-expected.png")
[ "$n" = 0 ] || fail "the printed corner differs from the capture in $n pixels"

# The bottom-right 100 x 100: it ends at the printable area's right edge.
left=$((167 + W - 599)) upper=$((top + H - 599))
pdftoppm -r 1200 -x $((left - 40)) -y $((upper - 40)) -W 680 -H 680 -png -singlefile "$E2E_WORK/scaled.pdf" \
  "$E2E_WORK/end" || fail "pdftoppm could not render the PDF"
box=$("$IM_CONVERT" "$E2E_WORK/end.png" -format '%@' info:)
IFS='x+' read -r w h x y <<<"$box"
[ $((x + w)) -ge 638 ] && [ $((x + w)) -le 640 ] && [ $((y + h)) -ge 638 ] && [ $((y + h)) -le 640 ] ||
  fail "the picture ends at $((x + w)),$((y + h)) of the rendered end, expected 639,639"
"$IM_CONVERT" "$E2E_WORK/end.png" -crop 599x599+40+40 +repage -sample '100x100!' "$E2E_WORK/end-pixels.png"
crop "$E2E_WORK/pattern-work.png" 100 100 1500 774 "$E2E_WORK/end-expected.png"
n=$(pixels_differ "$E2E_WORK/end-pixels.png" "$E2E_WORK/end-expected.png")
[ "$n" = 0 ] || fail "the printed end differs from the capture in $n pixels"

orvex_running || fail "orvex is not running"
echo "print at scale 2: ok"
