#!/usr/bin/env bash
# Builds the program and its benchmarks (build/, or KARUVEL_BUILD) and prints
# one table: start-up time and peak memory of the editor beside a bare Qt
# program of the same build that shows one empty window, and the 99th
# percentile of every command on the real window.
#
#   scripts/bench.sh            RUNS start-ups of each program (default 30)
#   KARUVEL_BENCH_RUNS=N        the number of start-ups
#   KARUVEL_BENCH_DISK_DIR      folder on the disk for the save (default /tmp)
#   KARUVEL_BENCH_TMPFS_DIR     folder on tmpfs for the save (default /dev/shm)
#
# Everything runs on the offscreen platform. Start-up is measured from just
# before the program is started to the moment its window stands shown with
# line 0's record in it (the bare program: its empty window); the figure is
# the median over the runs, which alternate between the two programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUVEL_BUILD:-$root/build}
runs=${KARUVEL_BENCH_RUNS:-30}

"$root/scripts/install-deps.sh" >/dev/null
"$root/scripts/build.sh" "$build" >/dev/null
for program in startup_bare startup_karuvel commands; do
  [ -x "$build/bench/$program" ] || { echo "bench: $build/bench/$program was not built" >&2; exit 1; }
done

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/karuvel_demodata" "$work/demo" >/dev/null

# One start-up: "<milliseconds> <peak KiB>".
start_once() {
  local start output shown rss
  start=$(date +%s%N)
  output=$("$@" 2>/dev/null)
  shown=$(sed -n 's/^shown_ns=//p' <<<"$output")
  rss=$(sed -n 's/^maxrss_kib=//p' <<<"$output")
  [ -n "$shown" ] && [ -n "$rss" ] || { echo "bench: $1 did not report its start-up" >&2; exit 1; }
  awk -v s="$start" -v e="$shown" -v r="$rss" 'BEGIN { printf "%.3f %d\n", (e - s) / 1e6, r }'
}

bare=$work/bare
editor=$work/editor
start_once "$build/bench/startup_bare" >/dev/null  # warm the page cache
start_once "$build/bench/startup_karuvel" "$work/demo" >/dev/null
for _ in $(seq "$runs"); do
  start_once "$build/bench/startup_bare" >>"$bare"
  start_once "$build/bench/startup_karuvel" "$work/demo" >>"$editor"
done

median() {  # column $2 of file $1
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
bare_ms=$(median "$bare" 1)
editor_ms=$(median "$editor" 1)
bare_kib=$(median "$bare" 2)
editor_kib=$(median "$editor" 2)

"$build/bench/commands" --benchmark_format=csv >"$work/commands.csv" 2>/dev/null

{
  printf '%-34s %12s  %s\n' "measure" "figure" "target"
  printf '%-34s %9.1f ms\n' "start-up, bare Qt window" "$bare_ms"
  printf '%-34s %9.1f ms\n' "start-up, Karuvel (line 0 shown)" "$editor_ms"
  awk -v b="$bare_ms" -v e="$editor_ms" 'BEGIN { r = e / b; printf "%-34s %12.2f  <= 1.30 %s\n", "start-up ratio", r, (r <= 1.3 ? "met" : "MISSED") }'
  awk -v k="$bare_kib" 'BEGIN { printf "%-34s %8.1f MiB\n", "peak memory, bare Qt window", k / 1024 }'
  awk -v k="$editor_kib" 'BEGIN { printf "%-34s %8.1f MiB\n", "peak memory, Karuvel", k / 1024 }'
  awk -v b="$bare_kib" -v e="$editor_kib" 'BEGIN { d = (e - b) / 1024; printf "%-34s %8.1f MiB  <= 10 MiB %s\n", "peak memory, difference", d, (d <= 10 ? "met" : "MISSED") }'
  # Google Benchmark's CSV: the name first, the counters p50_ms, p99_ms and
  # max_ms last (in the order of the header).
  awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) column[$i] = i; next }
    column["name"] && NF > 5 {
      name = $1; gsub(/"/, "", name); sub(/\/iterations:.*/, "", name)
      p99 = $column["\"p99_ms\""] + 0; p50 = $column["\"p50_ms\""] + 0
      if (name ~ /^Flush/) { printf "%-34s %9.3f ms  the disk'"'"'s (p50 %.3f ms)\n", name " p99", p99, p50; next }
      printf "%-34s %9.3f ms  <= 2 ms %s (p50 %.3f ms)\n", name " p99", p99, (p99 <= 2 ? "met" : "MISSED"), p50
    }' "$work/commands.csv"
} | tee "$build/bench-table.txt"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); runs: $runs"
