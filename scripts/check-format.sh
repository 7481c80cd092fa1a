#!/usr/bin/env bash
# check-format.sh [--fix]: checks that the C++ sources of src/, tests/ and
# bench/ follow .clang-format; --fix rewrites them in place instead.  Only
# files git tracks are looked at (never build trees or generated code).
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "format check: $formatter is missing (scripts/deps.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')
if [[ ${1:-} == --fix ]]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if "$formatter" --dry-run --Werror "${files[@]}" 2>"$report"; then
    echo "format check passed (${#files[@]} files)"
    exit 0
fi
# One line per file, with the first place that differs.
grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' "$report" | cut -d: -f1-2 | sort -t: -k1,1 -u
echo "format check failed: run scripts/check-format.sh --fix"
exit 1
