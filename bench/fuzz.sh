#!/usr/bin/env bash
# Runs every libFuzzer target for ten million executions (or RUNS), each in parallel from a copy
# of its committed corpus, and reports executions and crashes per target. A crash stops its
# target and leaves the input beside the copy; add it to fuzz/corpus/<target>/ once fixed.
# Usage: bench/fuzz.sh [BUILD_DIR] [WORK_DIR] [RUNS]
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-${TMPDIR:-/tmp}/lumeth-build-fuzz}"
work_dir="${2:-${TMPDIR:-/tmp}/lumeth-fuzz}"
runs="${3:-10000000}"
"$source_dir/scripts/check-fuzz" "$build_dir" >/dev/null 2>&1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
targets=(path uid dispatch update)
for target in "${targets[@]}"; do
  rm -rf "$work_dir/$target"
  mkdir -p "$work_dir/$target/corpus"
  cp "$source_dir/fuzz/corpus/$target/"* "$work_dir/$target/corpus/"
  (cd "$work_dir/$target" && "$build_dir/fuzz/${target}_fuzz" -runs="$runs" -print_final_stats=1 \
    -artifact_prefix="$work_dir/$target/" corpus >log 2>&1 || true) &
done
wait
for target in "${targets[@]}"; do
  executions=$(grep -m1 'stat::number_of_executed_units' "$work_dir/$target/log" | awk '{print $2}')
  crashes=$(find "$work_dir/$target" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 \
    -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  echo "fuzz ${target}: executions ${executions:-0}, crashes ${crashes}"
done
