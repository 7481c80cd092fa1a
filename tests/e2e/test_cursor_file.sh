# A custom cursor file that cannot be used (a device, a FIFO, a file built
# to cost gigabytes, a cut one) falls back to the pointer's own picture:
# /c/cur/s/x still writes the capture, ends by itself, and stays within a
# memory bound far below what those files ask for.
. "$(dirname "$0")/lib.sh"

data="$ORVEX_SOURCE/tests/data/icons"
mkfifo "$E2E_WORK/pipe.cur"
pics=$HOME/Pictures
n=0
for cursor in /dev/zero "$E2E_WORK/pipe.cur" "$data/600-entries-one-bitmap.cur" \
              "$data/65535-entries-one-bitmap.cur" "$data/bits-cut.ico" "$data/many-empty-frames.ani"; do
  # Custom cursor on (0x10, and 0x08 with cursor, which /cur sets anyway).
  seed_registry '"File for cursor"="'"$cursor"'"'
  sed -i 's/"Settings"=dword:00000422/"Settings"=dword:0000043a/' "$REGISTRY"
  grep -q '"Settings"=dword:0000043a' "$REGISTRY" || fail "the settings were not seeded"
  # Decoding every entry of the largest file took 2.5 GB; 1.5 GB of address
  # space is plenty for one capture.
  ( ulimit -v 1500000; exec timeout 30 "$ORVEX_BIN" /c/cur/s/x ) >>"$E2E_WORK/orvex.log" 2>&1
  rc=$?
  [ $rc -eq 124 ] && fail "with the cursor file $cursor, /c/cur/s/x did not end"
  [ $rc -eq 0 ] || fail "with the cursor file $cursor, /c/cur/s/x ended with $rc: $(tail -3 "$E2E_WORK/orvex.log")"
  name=Screenshot.bmp
  [ $n -gt 0 ] && name=Screenshot$n.bmp
  [ -s "$pics/$name" ] || fail "with the cursor file $cursor, no capture was written (Pictures: $(ls "$pics"))"
  n=$((n + 1))
done
echo "PASS"
