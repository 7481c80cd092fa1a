#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR and prefix: exactly the expected
# files, nothing outside the prefix, validators pass, and the installed
# program answers --version and --help.
# Usage: test_destdir.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR=$work/root cmake --install "$build" --prefix /opt/orvex-test >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
prefix=$work/root/opt/orvex-test

[ "$(ls -A "$work/root")" = opt ] || fail "files outside the prefix: $(ls -A "$work/root")"
got=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff <(expected_files) <(echo "$got") >"$work/diff" || fail "installed files differ (< expected, > installed):
$(cat "$work/diff")"
[ -x "$prefix/bin/orvex" ] || fail "bin/orvex is not executable"
# The text recognition library is the module's alone: a start that reads no
# text does not load it.
# (ldd's output is read whole first: the loader writes it a line at a time,
# and a grep -q that stops early would end ldd with SIGPIPE under pipefail.)
deps=$(ldd "$prefix/bin/orvex") || fail "ldd cannot read bin/orvex"
! grep -q tesseract <<<"$deps" || fail "bin/orvex links the recognition library itself"
deps=$(ldd "$prefix/lib/orvex/liborvex_ocr.so") || fail "ldd cannot read the module"
grep -q tesseract <<<"$deps" || fail "the module does not carry the recognition library"
! grep -q "not found" <<<"$deps" || fail "the module misses a library: $deps"

check_validators "$prefix"
check_cli "$prefix/bin/orvex"
echo "PASS: install into DESTDIR"
