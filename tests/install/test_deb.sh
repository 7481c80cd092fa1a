#!/usr/bin/env bash
# Builds the Debian package, checks its contents, control fields and lintian,
# installs it with dpkg, runs the installed orvex, and purges it again,
# leaving none of its files behind.
# Usage: test_deb.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$(cd "$1" && pwd)
work=$(mktemp -d)
installed=0

# dpkg_retry ARGS...: dpkg, waiting while another package tool holds the lock.
dpkg_retry() {
  local out i
  for i in $(seq 120); do
    if out=$(dpkg "$@" 2>&1); then echo "$out"; return 0; fi
    grep -qi 'lock' <<<"$out" || { echo "$out" >&2; return 1; }
    sleep 2
  done
  echo "$out" >&2; return 1
}
cleanup() {
  [ $installed = 1 ] && dpkg_retry --purge orvex >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pkg/orvex_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: $(ls "$work/pkg")"
deb=${debs[0]}

# Contents: the install's files under /usr, owned by root.
got=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
diff <(expected_files) <(echo "$got") >"$work/diff" || fail "package files differ (< expected, > packaged):
$(cat "$work/diff")"
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "package files are owned by $owners"

# Control fields: library dependencies computed from the binary.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6svg6 libxcb1 libcanberra0; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "xdg-utils, qt6-wayland, xdg-desktop-portal" ] || fail "Recommends is: $(dpkg-deb -f "$deb" Recommends)"

# The unpacked tree as a software centre sees it: the metadata finds its
# desktop entry and icon.
dpkg-deb -x "$deb" "$work/tree"
out=$(appstreamcli validate-tree --no-net --pedantic "$work/tree" 2>&1) || fail "appstreamcli validate-tree: $out"

if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian found errors: $(cat "$work/lintian.log")"
  cat "$work/lintian.log"
else
  fail "lintian is missing (scripts/deps.sh installs it)"
fi

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: installing the package needs root; the package itself passed"
  exit 77
fi
if dpkg-query -W -f='${Status}' orvex 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP: an orvex package is already installed here; not replacing it"
  exit 77
fi

dpkg_retry -i "$deb" >"$work/dpkg-i.log" || fail "dpkg -i failed"
installed=1
mapfile -t owned < <(dpkg-query -L orvex | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#owned[@]} = "$(expected_files | wc -l)" ] || fail "dpkg lists ${#owned[@]} files: ${owned[*]}"
check_validators /usr
check_cli /usr/bin/orvex
[ "$(man -w orvex)" = /usr/share/man/man1/orvex.1.gz ] || fail "man -w orvex gives $(man -w orvex)"

dpkg_retry --purge orvex >"$work/dpkg-r.log" || fail "dpkg --purge failed"
installed=0
left=()
for f in "${owned[@]}"; do [ -e "$f" ] && left+=("$f"); done
[ ${#left[@]} = 0 ] || fail "files left after purge: ${left[*]}"
[ ! -e /usr/share/doc/orvex ] || fail "/usr/share/doc/orvex is left after purge"
if dpkg-query -W -f='${Status}' orvex 2>/dev/null | grep -q 'installed'; then
  fail "dpkg still knows orvex: $(dpkg-query -W -f='${Status}' orvex)"
fi
echo "PASS: package built, installed, run and purged"
