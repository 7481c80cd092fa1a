# Icon files through the Picture tool on the private desktop, as a person
# opens them.  An icon file of two 256 x 256 images opens "Icon's list" with
# both rows' blue texts in sight (the pictures scaled down to the rows).  A
# single-image icon of 16 bits per pixel shows the reader's message in a box
# like every other of the program: the caption "Tessaly" and a Yes button
# (its letter Y closes it).  E2E_SHOTS=DIR keeps a picture of the list.
. "$(dirname "$0")/lib.sh"

s=${QT_SCALE_FACTOR:-1}
"$IM_CONVERT" -size 256x256 xc:'#ff0000' "$E2E_WORK/red.png"
"$IM_CONVERT" -size 256x256 xc:'#00a000' "$E2E_WORK/green.png"
"$IM_CONVERT" "$E2E_WORK/red.png" "$E2E_WORK/green.png" "$E2E_WORK/large.ico"
# One 4 x 4 image of 16 bits per pixel: header, directory entry, bitmap
# header, colour rows and mask rows.
python3 - "$E2E_WORK/sixteen.ico" <<'EOF'
import struct, sys
bits = bytes(4 * 2 * 4) + bytes(4 * 4)
dib = struct.pack('<IiiHHIIiiII', 40, 4, 8, 1, 16, 0, 0, 0, 0, 0, 0) + bits
data = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 4, 4, 0, 0, 1, 16, len(dib), 22) + dib
open(sys.argv[1], 'wb').write(data)
EOF

start_capture_with_toolbox

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .; }
no_window_named() { ! window_named "$1" >/dev/null; }
# open_picture FILE: "..." of the Picture panel, the path typed into the
# file dialog, Enter.
open_picture() {
  click_in "$TOOLBOX" 67 155
  wait_for 5 window_named '^Open' || fail "\"...\" opened no file dialog"
  sleep 0.5
  xdotool type --delay 20 "$1"
  sleep 0.2
  xdotool key Return
  wait_for 5 no_window_named '^Open' || fail "the file dialog stays open"
}

expand_toolbox
click_in "$TOOLBOX" 15 279 # the Picture tool

# ---------------------------------------------------------------- the list
open_picture "$E2E_WORK/large.ico"
wait_for 5 window_named "^Icon's list" || fail "an icon file of two images opened no \"Icon's list\""
lw=$(window_named "^Icon's list")
sleep 0.5
read -r lx ly lwid lh < <(client_geometry "$lw")
shot list
crop "$E2E_WORK/list.png" "$lwid" "$lh" "$lx" "$ly" "$E2E_WORK/list.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/list.png" "$E2E_SHOTS/icon-list-x$s.png"
# The rows' texts are the only blue of the window; each row has its own.
text_rows=$("$IM_CONVERT" "$E2E_WORK/list.png" -depth 8 txt:- | awk '
  NR > 1 { split($1, p, "[,:]"); gsub(/[()]/, "", $2); split($2, c, ",")
           if (c[3] >= 200 && c[1] < 100 && c[2] < 100) rows[p[2]] = 1 }
  END { n = 0; prev = -10; for (y = 0; y < 2000; y++) if (y in rows) { if (y > prev + 1) n++; prev = y }; print n }')
[ "$text_rows" -ge 2 ] || fail "\"Icon's list\" shows $text_rows row texts of 2 (see $E2E_WORK/list.png)"
xdotool key Escape
wait_for 5 no_window_named "^Icon's list" || fail "Esc did not close \"Icon's list\""

# ---------------------------------------------------------------- a message
open_picture "$E2E_WORK/sixteen.ico"
wait_for 5 message_box_window ||
  fail "the 16-bit icon showed no message box captioned Tessaly ($(xdotool search --onlyvisible --classname orvex getwindowname %@ 2>/dev/null | tr '\n' '|'))"
no_window_named '^Error$' || fail "a box captioned \"Error\" is shown"
sleep 0.3
xdotool key y
wait_for 5 no_message_box || fail "the letter Y did not close the box: it has no Yes button"
orvex_running || fail "orvex is not running"
