#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets (clang, AddressSanitizer and
# UBSan) in build-fuzz/, replays every input a fuzzer ever failed on
# (fuzz/regressions/<target>/), then runs each target for SECONDS (default 60)
# from its seed corpus (fuzz/corpus/<target>/) with a memory limit.  New
# failing inputs land in build-fuzz/artifacts/<target>/: once fixed, keep them
# in fuzz/regressions/<target>/, where the unit tests replay them too.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
cmake --build "$dir" --parallel "$(nproc)"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
limits=(-rss_limit_mb=1536 -malloc_limit_mb=512 -timeout=20)
status=0
for target in icon picture; do
  exe="$dir/fuzz/fuzz_$target"
  work="$dir/corpus/$target"
  artifacts="$dir/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  shopt -s nullglob
  regressions=(fuzz/regressions/"$target"/*)
  shopt -u nullglob
  if [ ${#regressions[@]} -gt 0 ]; then
    echo "== fuzz_$target: ${#regressions[@]} regression inputs"
    "$exe" "${limits[@]}" "${regressions[@]}" >"$dir/regressions-$target.log" 2>&1 ||
      { status=1; tail -40 "$dir/regressions-$target.log"; }
  fi
  echo "== fuzz_$target: ${seconds} s"
  # New inputs go to the first folder; the kept seed corpus is only read.
  if "$exe" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$dir/fuzz-$target.log" 2>&1; then
    grep -E '^Done|stat::number_of_executed_units' "$dir/fuzz-$target.log" | head -2
  else
    status=1
    tail -60 "$dir/fuzz-$target.log"
    echo "fuzz_$target failed; the input is in $artifacts/" >&2
  fi
done
exit $status
