# Hiding secrets and copying text, as a user does it (sourced by the
# test_ocr_*.sh scripts, which set the scale).  A terminal shows a known line,
# an e-mail address and a token.  Capture; the Text tool writes "Hi" and its
# box is still open when Ctrl+R is pressed; the proposals come up framed in
# red; Enter (in the view, or in the toolbox); Ctrl+S quick-saves.  The saved
# picture must be black over the address's and the token's words (their
# places read from the screen before), and reading it again must find neither.  Then Ctrl+T puts the known line on
# the clipboard, and a held Ctrl+Z steps back to the capture as it was taken.
. "$(dirname "$0")/lib.sh"

s=${QT_SCALE_FACTOR:-1}
[ -x "${ORVEX_OCR_READ:-}" ] || { echo "SKIP: no ocr_read tool"; exit 77; }

EMAIL=alice.smith@example.com
TOKEN=ghp_R8mZq4Tx7Lp2Vn9Wc3Ks6Hd1Fy5Bj0GaEuQ
LINE="The quick brown fox jumps over 4711 lazy dogs"

# Quick saving on (Settings bit 1), BMP into ~/Pictures/; the text's back
# colour white.
seed_registry '"Settings"=dword:00000423' '"Color fon"=dword:00ffffff'
xsetroot -solid '#4a6a8a'
xterm -geometry 64x6+560+120 -fa 'DejaVu Sans Mono' -fs 13 -T ocr-term \
  -e sh -c "printf '%s\n' '$LINE' 'contact: $EMAIL' 'token: $TOKEN'; exec sleep 600" &
XTERM_PID=$!
trap 'kill $XTERM_PID 2>/dev/null; cleanup_orvex' EXIT
wait_for 10 xdotool search --onlyvisible --name ocr-term || fail "the terminal did not open"
park_pointer 1200 700
sleep 1.5

shot before
"$ORVEX_OCR_READ" --boxes "$E2E_WORK/before.png" >"$E2E_WORK/words.txt"
rc=$?
[ $rc = 77 ] && { echo "SKIP: no English language data"; exit 77; }
[ $rc = 0 ] || fail "the screen could not be read"
# word_box PREFIX: "X Y W H" over the word starting with PREFIX and the words
# right of it on its row (the recogniser may split a long token).
word_box() {
  awk -v p="$1" 'index($5, p) == 1 && !found { found = 1; l = $1; t = $2; r = $1 + $3; b = $2 + $4; y = $2; next }
    found && $1 >= r && ($2 - y) * ($2 - y) < 100 {
      if ($2 < t) t = $2; if ($1 + $3 > r) r = $1 + $3; if ($2 + $4 > b) b = $2 + $4 }
    END { if (found) print l, t, r - l, b - t; else exit 1 }' "$E2E_WORK/words.txt"
}
box=$(word_box "$EMAIL") || fail "the address is not read on the screen: $(cat "$E2E_WORK/words.txt")"
read -r ex ey ew eh <<<"$box"
box=$(word_box ghp_) || fail "the token is not read on the screen: $(cat "$E2E_WORK/words.txt")"
read -r tx ty tw th <<<"$box"
[ "$tw" -gt 300 ] || fail "the token's words do not span the token: $box"

# OCR_WALK_LAYOUT: the keyboard layout the keys are pressed on (a German one
# swaps Y and Z).
setxkbmap "${OCR_WALK_LAYOUT:-us}"
capture_with_toolbox

# The Text tool (the seventh tool button), "Hi" typed at an empty place, the
# box left open.
expand_toolbox
click_in "$TOOLBOX" 15 256
xdotool mousemove 900 600 mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.5
press shift h
press i
sleep 0.3

ctrl_key r
# The proposals' frames are red (220, 30, 40).
red_pixels() {
  shot proposals
  "$IM_CONVERT" "$E2E_WORK/proposals.png" -fill black +opaque 'rgb(220,30,40)' -fill white -opaque 'rgb(220,30,40)' \
    -format '%[fx:int(mean*w*h)]' info:
}
framed() { [ "$(red_pixels)" -gt 100 ]; }
wait_for 60 framed || fail "no proposals shown after Ctrl+R"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/proposals.png" "$E2E_SHOTS/ocr-proposals-x$s.png"
# A frame runs left of each secret, on its row.
red_near() {
  local x=$1 y=$2 i
  for ((i = 1; i <= 12; i++)); do
    [ "$(pixel_at "$E2E_WORK/proposals.png" $((x - i)) "$y")" = "220,30,40" ] && return 0
  done
  return 1
}
red_near "$ex" $((ey + eh / 2)) || fail "no frame left of the address at $ex,$ey"
red_near "$tx" $((ty + th / 2)) || fail "no frame left of the token at $tx,$ty"

# OCR_WALK_TOOLBOX_ENTER: the toolbox is the active window when Enter is
# pressed (its title clicked, or left active by the Text tool's box).
if [ -n "${OCR_WALK_TOOLBOX_ENTER:-}" ]; then
  xdotool windowactivate --sync "$TOOLBOX"
  sleep 0.2
fi
xdotool key Return
sleep 0.5
ctrl_key s
pics=$HOME/Pictures
wait_for 10 test -s "$pics/Screenshot.bmp" || fail "no picture saved: $(ls "$pics")"
saved=$pics/Screenshot.bmp

# Every pixel of both words' boxes is the redaction's black.
all_black() {
  [ "$("$IM_CONVERT" "$saved" -crop "$3x$4+$1+$2" +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:)" = 0 ]
}
all_black "$ex" "$ey" "$ew" "$eh" || fail "the address's box $ex,$ey ${ew}x$eh is not covered"
all_black "$tx" "$ty" "$tw" "$th" || fail "the token's box $tx,$ty ${tw}x$th is not covered"
"$ORVEX_OCR_READ" "$saved" >"$E2E_WORK/saved.txt" || fail "the saved picture could not be read"
grep -q "example.com" "$E2E_WORK/saved.txt" && fail "the address is still readable: $(cat "$E2E_WORK/saved.txt")"
grep -q "ghp_" "$E2E_WORK/saved.txt" && fail "the token is still readable: $(cat "$E2E_WORK/saved.txt")"
grep -q "lazy dogs" "$E2E_WORK/saved.txt" || fail "the known line is gone too: $(cat "$E2E_WORK/saved.txt")"

# Copy text: the terminal's known line reaches the clipboard.
ctrl_key t
# (Its words; a reading at the screen's own size may take a 4 for an A.)
copied() { xclip -o -selection clipboard 2>/dev/null | grep -qF "quick brown fox jumps over"; }
wait_for 60 copied || fail "Ctrl+T put no known line on the clipboard: $(xclip -o -selection clipboard 2>&1 | head -5)"
xclip -o -selection clipboard | grep -q "example.com" && fail "the copied text holds the hidden address"

# A held Ctrl+Z steps back through the redaction and the text to the capture.
xdotool keydown ctrl
sleep 0.1
xdotool keydown z
sleep 2
xdotool keyup z
sleep 0.1
xdotool keyup ctrl
sleep 0.5
rm -f "$saved"
ctrl_key s
wait_for 10 test -s "$saved" || fail "no second picture saved: $(ls "$pics")"
read -r pw ph < <("$IM_CONVERT" "$saved" -format '%w %h\n' info:)
crop "$E2E_WORK/before.png" "$pw" "$ph" 0 0 "$E2E_WORK/before-part.png"
"$IM_CONVERT" "$saved" "$E2E_WORK/undone.png"
n=$(pixels_differ "$E2E_WORK/undone.png" "$E2E_WORK/before-part.png")
[ "$n" -lt 50 ] || fail "after a held Ctrl+Z the picture differs from the capture in $n pixels"
orvex_running || fail "orvex ended"
echo "ok: redacted, read back, copied and undone at scale $s, layout ${OCR_WALK_LAYOUT:-us}"
