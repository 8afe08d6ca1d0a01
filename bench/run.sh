#!/usr/bin/env bash
# Builds the benchmarks and the program in release mode and runs every benchmark: loading a
# journal, saving one entry, parsing a 50,000-entry listing in the UI's own modules, the
# time from an outside edit to the page's change event in the real program, and what the user
# waits for in the real window, on the Today page, on the Inbox and in the evening and on the
# longer view's pages, from the event to the painted frame, what the idle window repaints after a
# page switch, a thousand kills of the program during
# its saves and a 30-minute soak of the window (the last nine need Xvfb, dbus-daemon and
# WebKitWebDriver, as the end-to-end tests do), and ten million executions of each fuzz target.
# Usage: bench/run.sh [BUILD_DIR] [WORK_DIR]   (WORK_DIR must be on the disk to measure)
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-${TMPDIR:-/tmp}/lumeth-build-bench}"
work_dir="${2:-${TMPDIR:-/tmp}/lumeth-bench}"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target lumeth_load_bench lumeth_write_bench lumeth_batch_bench lumeth_generate lumeth-day -j"$(nproc)"
mkdir -p "$work_dir"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

"$build_dir/bench/lumeth_load_bench" "$work_dir/load"
"$build_dir/bench/lumeth_write_bench" "$work_dir/write"
"$build_dir/bench/lumeth_batch_bench" "$work_dir/batch"

journal="$work_dir/parse"
rm -rf "$journal"
"$build_dir/bench/lumeth_generate" "$journal" 50000
# The option compiles the Svelte state modules for the page instead of for a server.
(cd "$source_dir/ui" && NODE_OPTIONS=--expose-gc npx vite-node --options.transformMode.web='\.svelte\.ts$' \
  ../bench/parse_bench.ts -- "$journal")
rm -rf "$journal"

LUMETH_BINARY="$build_dir/lumeth-day" node "$source_dir/bench/watch_latency.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/watch_latency.mjs" 20 50000
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/window_bench.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/transport_bench.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/opening_gaps.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/today_bench.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/periods_bench.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/inbox_bench.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/idle_frames.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" node "$source_dir/bench/kills.mjs"
LUMETH_BINARY="$build_dir/lumeth-day" LUMETH_GENERATE="$build_dir/bench/lumeth_generate" \
  node "$source_dir/bench/soak.mjs"

# The fuzz targets, ten million executions each, in a clang build of their own.
"$source_dir/bench/fuzz.sh" "$build_dir-fuzz" "$work_dir/fuzz"
