# Shared by the install tests: failure, the expected file list, and checks of
# an installed tree (PREFIX holds bin/, share/).

fail() { echo "FAIL: $*" >&2; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The files an install puts under its prefix, one relative path a line, sorted.
expected_files() { LC_ALL=C sort "$here/files.txt"; }

# check_validators PREFIX: the desktop entries, the AppStream metadata and the
# manual page pass their validators, and the icons have their sizes.
check_validators() {
  local p=$1 f out
  for f in "$p/share/applications/orvex.desktop" "$p/share/doc/orvex/examples/orvex-autostart.desktop"; do
    # Errors fail by exit status; warnings fail here too.  Hints (both
    # Graphics and Utility are main categories, as intended) are allowed.
    out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $f: $out"
    ! grep -E '(error|warning):' <<<"$out" || fail "desktop-file-validate $f: $out"
  done
  grep -qx 'Exec=orvex' "$p/share/applications/orvex.desktop" || fail "the menu entry does not start plain orvex"
  grep -qx 'Icon=orvex' "$p/share/applications/orvex.desktop" || fail "the menu entry names another icon"
  grep -qx 'Name=Tessaly' "$p/share/applications/orvex.desktop" || fail "the menu entry is not called Tessaly"

  local meta=$p/share/metainfo/org.example.tessaly.metainfo.xml
  out=$(appstreamcli validate --no-net --pedantic "$meta" 2>&1) || fail "appstreamcli validate: $out"
  grep -q '<launchable type="desktop-id">orvex.desktop</launchable>' "$meta" ||
    fail "the AppStream metadata does not launch orvex.desktop"
  grep -q '<id>org.example.tessaly</id>' "$meta" || fail "the AppStream id changed"

  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$p/share/man/man1/orvex.1.gz" 2>&1 >/dev/null) ||
    fail "man cannot show orvex.1: $out"
  [ -z "$out" ] || fail "the manual page has faults: $out"

  local size got
  for size in 16 22 24 32 48 64 128 256; do
    got=$(file -b "$p/share/icons/hicolor/${size}x${size}/apps/orvex.png")
    [[ $got == "PNG image data, $size x $size,"* ]] || fail "the ${size}x${size} icon is: $got"
  done
}

# check_cli BINARY: --version and --help answer on standard output and end
# without a display (they must not start the tray).
check_cli() {
  local bin=$1 out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$bin" --version 2>&1) ||
    fail "$bin --version failed: $out"
  [ "$out" = "orvex (Tessaly) 3.6" ] || fail "$bin --version printed: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$bin" --help 2>/dev/null) ||
    fail "$bin --help failed"
  grep -q '^Usage: orvex' <<<"$out" || fail "$bin --help printed no usage: $out"
  grep -q '^  /pb=    to capture the Desktop part (define the bottom point)$' <<<"$out" ||
    fail "$bin --help does not list the switches: $out"
  # A full disc is an error, not a successful answer.
  if [ -w /dev/full ] && env -u DISPLAY timeout 20 "$bin" --version >/dev/full 2>/dev/null; then
    fail "$bin --version reports success when its output cannot be written"
  fi
}
