#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs the journal load benchmark.
# Usage: bench/run.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-${TMPDIR:-/tmp}/lumeth-build-bench}"
work_dir="${2:-${TMPDIR:-/tmp}/lumeth-load-bench}"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target lumeth_load_bench -j"$(nproc)"
"$build_dir/bench/lumeth_load_bench" "$work_dir"
