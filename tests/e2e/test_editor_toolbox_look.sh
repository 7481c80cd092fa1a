# What the expanded toolbox looks like, at one and at two screen pixels per
# unit: the Ellipse and the Round rectangle figure buttons show different
# pictures; every colour of the palette can be clicked, the white at the top
# of its grey column too (a pencil stroke then draws white); at
# QT_SCALE_FACTOR=2 the text preview ("Example") and the palette are drawn
# in screen pixels, not drawn at half the size and doubled.
# E2E_SHOTS=DIR keeps pictures of the toolbox at both scales.
. "$(dirname "$0")/lib.sh"

# top_row_share PICTURE: how much of the width of the dark pixels' box the
# box's top row covers, in percent.
top_row_share() {
  "$IM_CONVERT" "$1" -colorspace gray -threshold 50% txt:- |
    awk -F'[,: ]+' 'NR > 1 && /#000000/ { c[$2]++; if (lx == "" || $1 < lx) lx = $1; if ($1 > hx) hx = $1
                                          if (ly == "" || $2 < ly) ly = $2 }
                    END { print (lx == "") ? 0 : int(100 * c[ly] / (hx - lx + 1)) }'
}

# check_toolbox SCALE: one run of the program at that scale.
check_toolbox() {
  export QT_SCALE_FACTOR=$1
  local s=$1 cx cy cw ch fx fy fw fh
  # Quick saving on (Settings bit 1), BMP into ~/Pictures/; the text's back
  # colour white.
  start_capture_with_toolbox '"Settings"=dword:00000423' '"Color fon"=dword:00ffffff'
  expand_toolbox
  read -r cx cy cw ch < <(client_geometry "$TOOLBOX")
  read -r fx fy fw fh < <(frame_geometry "$TOOLBOX")
  # unit_crop NAME X Y W H: the toolbox's client area at 96-PPI units.
  unit_crop() {
    crop "$E2E_WORK/screen.png" $(($4 * s)) $(($5 * s)) $((cx + $2 * s)) $((cy + $3 * s)) "$E2E_WORK/$1.png"
  }

  # ------------------------------------------------------------ figures
  click_in "$TOOLBOX" 15 187 # Figure
  park_pointer
  sleep 0.3
  shot screen
  crop "$E2E_WORK/screen.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/toolbox-figures.png"
  # The round rectangle's straight top runs along much more of its width
  # than the ellipse's flattest row does.
  unit_crop ellipse 41 248 20 16
  unit_crop roundrect 71 248 20 16
  local e r n
  e=$(top_row_share "$E2E_WORK/ellipse.png")
  r=$(top_row_share "$E2E_WORK/roundrect.png")
  [ "$r" -ge $((e + 25)) ] ||
    fail "at scale $s the Round rectangle button's top covers $r% of its width, the Ellipse's $e%: alike"

  # ------------------------------------------------------------ text preview
  click_in "$TOOLBOX" 15 256 # Text
  park_pointer
  sleep 0.3
  shot screen
  crop "$E2E_WORK/screen.png" "$fw" "$fh" "$fx" "$fy" "$E2E_WORK/toolbox-text.png"
  if [ -n "${E2E_SHOTS:-}" ]; then
    cp "$E2E_WORK/toolbox-figures.png" "$E2E_SHOTS/toolbox-figures-x$s.png"
    cp "$E2E_WORK/toolbox-text.png" "$E2E_SHOTS/toolbox-text-x$s.png"
  fi
  if [ "$s" = 2 ]; then
    # A picture drawn at half the size and doubled is made of 2 x 2 blocks:
    # sampling every second pixel and doubling again gives it back.
    for part in "example 44 112 50 18" "palette 8 378 60 30"; do
      read -r name x y w h <<<"$part"
      unit_crop "$name" "$x" "$y" "$w" "$h"
      "$IM_CONVERT" "$E2E_WORK/$name.png" -sample 50% -sample 200% "$E2E_WORK/$name-doubled.png"
      n=$(pixels_differ "$E2E_WORK/$name.png" "$E2E_WORK/$name-doubled.png")
      [ "$n" -gt 20 ] || fail "at scale 2 the $name is drawn doubled (only $n pixels finer than 2 x 2)"
    done
  fi

  # ------------------------------------------------------------ palette
  # Pure white is in the palette's grey column only, a band of it at the
  # top: find the column on the screen (a run of white rows, unlike a
  # frame's line) and click the band's middle with the Pencil chosen.
  click_in "$TOOLBOX" 15 164 # Pencil
  park_pointer
  sleep 0.3
  shot screen
  local band wx wy
  band=$((ch - 64 * s))
  read -r wx wy < <("$IM_CONVERT" "$E2E_WORK/screen.png" -crop "${cw}x$((44 * s))+$cx+$((cy + band))" +repage txt:- |
    awk -F'[,: ]+' -v s="$s" '/#FFFFFF/ { if (!($1 in n)) top[$1] = $2; n[$1]++ }
      END { lo = -1; for (x in n) if (n[x] >= 3 * s) { if (lo < 0 || x + 0 < lo) lo = x + 0; if (x + 0 > hi) hi = x + 0 }
            if (lo >= 0) { x = int((lo + hi) / 2); print x, top[x] + int(n[x] / 2) } }')
  [ -n "$wx" ] || fail "at scale $s the palette's white is nowhere to be seen"
  xdotool mousemove $((cx + wx)) $((cy + band + wy))
  sleep 0.2
  xdotool click 1
  sleep 0.3
  local y=500
  xdotool mousemove 300 $y mousedown 1
  local x
  for x in 320 340 360 380 400; do xdotool mousemove $x $y; sleep 0.05; done
  xdotool mouseup 1
  sleep 0.3
  ctrl_key s
  wait_for 5 test -s "$HOME/Pictures/Screenshot.bmp" || fail "no picture saved"
  [ "$(pixel_at "$HOME/Pictures/Screenshot.bmp" 350 $y)" = "255,255,255" ] ||
    fail "at scale $s the stroke after a click on the palette's white is $(pixel_at "$HOME/Pictures/Screenshot.bmp" 350 $y)"
  rm -f "$HOME/Pictures/Screenshot.bmp"
  kill "$ORVEX_PID"
  wait "$ORVEX_PID" 2>/dev/null
}

check_toolbox 1
check_toolbox 2
echo "toolbox look: ok"
