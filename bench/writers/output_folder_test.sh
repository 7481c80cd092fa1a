#!/usr/bin/env bash
# output_folder_test.sh WRITERS_BENCH: the benchmark makes its output folder
# when it does not exist yet, and writes every file into it.
set -euo pipefail
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 64x48 gradient:red-blue "$work/in.png"
"$bench" "$work/in.png" "$work/new/folder" 1 >"$work/log"
for f in ours-9.png ours-6.png ours-90.jpg ours-fs.gif ours-24.bmp; do
  [ -s "$work/new/folder/$f" ] || { echo "no $f written"; cat "$work/log"; exit 1; }
done
# A folder that cannot be made is reported, not thrown.
echo x >"$work/file"
if "$bench" "$work/in.png" "$work/file/sub" 1 >"$work/log" 2>"$work/err"; then
  echo "a folder under a file was accepted"; exit 1
fi
grep -q "cannot create the output folder" "$work/err" || { cat "$work/err"; exit 1; }
echo ok
