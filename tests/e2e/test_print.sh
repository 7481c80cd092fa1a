# Printing through a real print system: a private cupsd with a cups-pdf
# queue (tests/e2e/cups.sh), driven through the real print dialog and the
# position and size preview with xdotool.
#
# - To the queue: the selection dragged on the preview arrives as a PDF whose
#   page shows it at the place the preview put it, at its size on screen.
#   cups-pdf has the job's PDF rewritten by Ghostscript (PDF to PostScript to
#   PDF); the pixels are compared at the middle of each printed block, each
#   channel within KEEP_TOLERANCE levels, the place within 2 pixels at
#   1200 dpi.
# - Cancel and Esc in the preview leave no job (lpstat) and no file; Esc
#   says "Printing aborted".
# - The size chosen in the preview is there again at the next print.
# - Print to File writes a PDF whose page, rendered at the printer's 1200
#   dpi, has the selection's pixels exactly, flush against the printable
#   area's right edge when dragged there.
#
# Qt prints at 1200 dpi with its default 10 pt margins: on the queue's A4
# sheet (595 x 842 pt, 9917 x 14033 printer pixels) one preview pixel
# stands for 26 printer pixels, and the printable area starts 166.67
# printer pixels from the sheet's corner.
# Skipped (77) when the private print system cannot run here.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/cups.sh"

KEEP_TOLERANCE=2
# On a failure the print system's logs stay beside the screenshot.
end_print_test() {
  local rc=$?
  cleanup_orvex
  [ $rc -ne 0 ] && [ -n "$PRIVATE_CUPS" ] && cp -r "$PRIVATE_CUPS/log" "$E2E_WORK/cups-log" 2>/dev/null
  stop_private_cups
  return $rc
}
trap end_print_test EXIT

if ! start_private_cups orvexpdf; then
  echo "SKIP: no private print system: $PRIVATE_CUPS_WHY"
  exit 77
fi
for tool in pdftoppm pdfinfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (poppler-utils)"; exit 77; }
done

PREVIEW_TITLE="Configuration of a screenshot's position and a size for printing"
preview_window() { xdotool search --onlyvisible --name "^$PREVIEW_TITLE\$" 2>/dev/null | head -1 | grep .; }
no_preview() { ! preview_window >/dev/null; }
print_dialog() { window_geometry "Print" >/dev/null; }
no_print_dialog() { ! print_dialog; }
jobs_total() { lpstat -W all -o 2>/dev/null | wc -l; }
queue_idle() { [ -z "$(lpstat -o 2>/dev/null)" ]; }
pdfs_out() { find "$PRIVATE_CUPS_OUT" -name '*.pdf' | wc -l; }
has_pdfs() { [ "$(pdfs_out)" -ge "$1" ]; }

# open_preview [file PATH]: Ctrl+P, then Print in the dialog, to the default
# queue or to a PDF file.
open_preview() {
  ctrl_key p
  wait_for 10 print_dialog || fail "Ctrl+P opened no print dialog"
  sleep 0.5
  if [ "${1:-}" = file ]; then
    # "Print to File (PDF)" is the last printer; the output file two stops on.
    xdotool key End
    sleep 0.3
    xdotool key Tab Tab
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 5 "$2"
    sleep 0.2
  fi
  xdotool key Return
  wait_for 10 preview_window || fail "Print in the print dialog opened no preview"
  PREVIEW=$(preview_window)
  sleep 0.5
}

# drag_picture DX DY: the picture (its corner lies at 15,15 of the preview's
# client area) dragged in twenty steps, as a hand moves.
drag_picture() {
  local cx cy cw ch i
  read -r cx cy cw ch < <(client_geometry "$PREVIEW")
  xdotool mousemove $((cx + 20)) $((cy + 20)) mousedown 1
  sleep 0.1
  for i in $(seq 1 20); do
    xdotool mousemove_relative -- $(($1 / 20)) $(($2 / 20))
    sleep 0.02
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# render PDF X Y W H OUT: that part of the page at 1200 dpi.
render() {
  pdftoppm -r 1200 -x "$2" -y "$3" -W "$4" -H "$5" -png -singlefile "$1" "${6%.png}" ||
    fail "pdftoppm could not render $1"
}

# check_placed PNG WHAT W H SLACK: the inked part of a rendered region, whose
# corner lies 40 pixels before the picture's expected corner, starts there
# and is W x H, each within SLACK pixels.
check_placed() {
  local box w h x y
  box=$("$IM_CONVERT" "$1" -format '%@' info:)
  IFS='x+' read -r w h x y <<<"$box"
  local slack=$5
  within() { [ $(($1 - $2)) -ge -"$slack" ] && [ $(($1 - $2)) -le "$slack" ]; }
  within "$x" 40 && within "$y" 40 && within "$w" "$3" && within "$h" "$4" ||
    fail "$2: the picture is printed at $box of the rendered part, expected ${3}x${4}+40+40 (within $5)"
}

# sampled PNG W H OUT: the middle of each block of the picture (whose corner
# is at 40,40 after the rounding of the rendering) as one pixel.
sampled() {
  "$IM_CONVERT" "$1" -crop "${2}x${3}+40+40" +repage -sample "${4}x${5}!" "$6"
}

seed_registry
show_pattern 11 || fail "the root window does not show the pattern"
orvex_start
wait_for 10 tray_icon_centre || fail "the icon is not docked in the tray"
tray_menu_choose 1
wait_for 5 view_geometry || fail "Capture Desktop showed no view"
wait_for 5 toolbox_window || fail "the editor toolbox is not shown"
park_pointer 900 600
sleep 0.5
# The frame lies on the outer edge: the selection is 301..419 x 201..289.
xdotool mousemove 300 200 mousedown 1 mousemove 360 250 sleep 0.1 mousemove 420 290 sleep 0.1 mouseup 1
sleep 0.5
crop "$E2E_WORK/pattern.png" 119 89 301 201 "$E2E_WORK/selection.png"
# 119 x 89 at 96 dpi: 1487 x 1112 at 1200.
W=1487 H=1112

# ---------------------------------------------------------------- to the queue
before=$(jobs_total)
open_preview
shot preview
drag_picture 60 40
shot preview-dragged
[ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$E2E_WORK/preview-dragged.png" "$E2E_SHOTS/"
xdotool key Return
wait_for 5 no_preview || fail "OK left the preview open"
wait_for 60 has_pdfs 1 || fail "the job reached no PDF in the queue's folder ($(lpstat -W all -o))"
wait_for 30 queue_idle || fail "the job stays in the queue: $(lpstat -o)"
[ "$(jobs_total)" = $((before + 1)) ] || fail "OK made $(($(jobs_total) - before)) jobs, not one"
queued=$(find "$PRIVATE_CUPS_OUT" -name '*.pdf' | head -1)
pdfinfo "$queued" | grep -q 'Page size: *595 x 842' || fail "the queue's page is not A4: $(pdfinfo "$queued" | grep 'Page size')"
# Dragged by 60 x 40 preview pixels: 1560 x 1040 printer pixels into the
# printable area.
render "$queued" $((167 + 1560 - 40)) $((167 + 1040 - 40)) $((W + 80)) $((H + 80)) "$E2E_WORK/queued.png"
check_placed "$E2E_WORK/queued.png" "the queue's page" $W $H 2
sampled "$E2E_WORK/queued.png" $W $H 119 89 "$E2E_WORK/queued-pixels.png"
peak=$(compare -metric PAE "$E2E_WORK/queued-pixels.png" "$E2E_WORK/selection.png" null: 2>&1 | sed 's/ .*//')
peak=${peak%.*}
[ -n "$peak" ] && [ "$peak" -le $((KEEP_TOLERANCE * 257)) ] ||
  fail "the queue's page differs from the selection by up to $peak (of 65535) in a channel"
echo "the queue's page: largest difference in a channel $peak of 65535"

# ---------------------------------------------------------------- Cancel, Esc
before=$(jobs_total)
open_preview
click_in "$PREVIEW" 458 15 # "10%"
click_in "$PREVIEW" 448 416 # Cancel
wait_for 5 no_preview || fail "Cancel left the preview open"
sleep 2
[ "$(jobs_total)" = "$before" ] || fail "Cancel in the preview made a job: $(lpstat -W all -o)"
[ "$(pdfs_out)" = 1 ] || fail "Cancel in the preview wrote a PDF"

open_preview
xdotool key Escape
wait_for 5 message_box_window || fail "Esc in the preview said nothing"
wait_for 5 no_preview || fail "Esc left the preview open"
xdotool key Return
wait_for 5 no_message_box || fail "the message box stays"
sleep 2
[ "$(jobs_total)" = "$before" ] || fail "Esc in the preview made a job: $(lpstat -W all -o)"

# ---------------------------------------------------------------- to a file
# The preview opens at the 10% left by the cancelled print.
open_preview file "$E2E_WORK/tenth.pdf"
xdotool key Return
wait_for 10 test -s "$E2E_WORK/tenth.pdf" || fail "Print to File wrote no PDF"
render "$E2E_WORK/tenth.pdf" $((167 - 40)) $((167 - 40)) 300 300 "$E2E_WORK/tenth.png"
check_placed "$E2E_WORK/tenth.png" "at 10%" 148 111 1

# At 100% again, dragged against the right edge: flush with the printable
# area's right edge (9583 printer pixels wide), 1040 down.
open_preview file "$E2E_WORK/exact.pdf"
click_in "$PREVIEW" 462 44 # "100%"
drag_picture 600 40
xdotool key Return
wait_for 10 test -s "$E2E_WORK/exact.pdf" || fail "Print to File wrote no PDF"
x=$((167 + 9583 - W))
render "$E2E_WORK/exact.pdf" $((x - 40)) $((167 + 1040 - 40)) $((W + 80)) $((H + 80)) "$E2E_WORK/exact.png"
check_placed "$E2E_WORK/exact.png" "the file's page" $W $H 1
sampled "$E2E_WORK/exact.png" $W $H 119 89 "$E2E_WORK/exact-pixels.png"
n=$(pixels_differ "$E2E_WORK/exact-pixels.png" "$E2E_WORK/selection.png")
[ "$n" = 0 ] || fail "the PDF's picture differs from the selection in $n pixels"
[ "$(jobs_total)" = "$before" ] || fail "Print to File went through the queue"

orvex_running || fail "orvex is not running"
echo "print: ok"
