#!/usr/bin/env bash
# Builds the program and its benchmarks (build/, or KARUVEL_BUILD) and prints
# one table: the editor's start-up time and peak memory beside two
# yardsticks, then the 99th percentile of every command on the real window.
#
#   scripts/bench.sh            RUNS rounds of start-ups (default 30)
#   KARUVEL_BENCH_RUNS=N        the number of rounds
#   KARUVEL_BENCH_DISK_DIR      folder on the disk for the save (default /tmp)
#   KARUVEL_BENCH_TMPFS_DIR     folder on tmpfs for the save (default /dev/shm)
#   KARUVEL_BENCH_FILTER        only the benchmarks matching this regex
#                               (Google Benchmark's --benchmark_filter)
#
# On a shared machine pin the whole run to two idle cores, for example
# `taskset -c 13,14 scripts/bench.sh`; the programs inherit the pinning.
#
# Start-up. Three programs of the same build, each started from a shell and
# timed from just before its start to its window's first paint:
#  - bare: one empty Qt window, which draws no text;
#  - limit: one widget of the editor's size that paints the first screen's
#    texts in the editor's faces and sizes, after reading the same files;
#  - editor: the program's own start-up, with line 0's record shown.
# Each round starts the three once, in an order that rotates from round to
# round, and the ratios are taken within the round, so that the machine's
# drift from one moment to the next cancels; the table shows the median of
# each ratio over the rounds, beside the median times.
#
# Commands. Every Google Benchmark program in bench/ (any bench/*.cpp but the
# start-up programs) runs once; each benchmark row reports the counters
# p50_ms, p99_ms and max_ms, and target_ms, the most its p99 may take
# (2 ms where a program leaves it out; 0: a figure for reference only).
# table_round_trip exports all 150 slots to a table file and imports an
# edited table of 150 rows (plan, backup, every slot written), file writes
# and fsyncs included, on the disk folder and on tmpfs: at most 20 ms.
# data_file_search lays out a home of 50 prefixes (about a million files) in
# KARUVEL_BENCH_DISK_DIR and times the search for the data file over it, with
# a warm cache and, as root, a cold one (it drops the page cache); then over
# three hostile homes (a 4 MB libraryfolders.vdf of 157,731 libraries behind
# ~/.steam/steam and ~/.steam/root, 100,000 Proton prefixes, a game folder
# of 100,000 subfolders), each within 2 s, the time the start may take
# before its dialog opens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUVEL_BUILD:-$root/build}
runs=${KARUVEL_BENCH_RUNS:-30}

"$root/scripts/install-deps.sh" >/dev/null
"$root/scripts/build.sh" "$build" >/dev/null
for program in startup_bare startup_limit startup_karuvel; do
  [ -x "$build/bench/$program" ] || { echo "bench: $build/bench/$program was not built" >&2; exit 1; }
done
command_programs=()
for source in "$root"/bench/*.cpp; do
  name=$(basename "$source" .cpp)
  case $name in startup_*) continue ;; esac
  [ -x "$build/bench/$name" ] || { echo "bench: $build/bench/$name was not built" >&2; exit 1; }
  command_programs+=("$build/bench/$name")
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

programs=(bare limit editor)
run_program() {
  case $1 in
    bare) start_once "$build/bench/startup_bare" ;;
    limit) start_once "$build/bench/startup_limit" "$work/demo" ;;
    editor) start_once "$build/bench/startup_karuvel" "$work/demo" ;;
  esac
}
for program in "${programs[@]}"; do run_program "$program" >/dev/null; done  # warm the page cache

# rounds: one line per round, "bare_ms bare_kib limit_ms limit_kib editor_ms editor_kib".
for round in $(seq "$runs"); do
  declare -A figure=()
  for k in 0 1 2; do
    program=${programs[$(((round + k) % 3))]}
    figure[$program]=$(run_program "$program")
  done
  echo "${figure[bare]} ${figure[limit]} ${figure[editor]}" >>"$work/rounds"
  unset figure
done

median() {  # of the numbers on standard input
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column() { cut -d' ' -f"$1" "$work/rounds" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/rounds" | median; }
bare_ms=$(column 1)
limit_ms=$(column 3)
editor_ms=$(column 5)
bare_kib=$(column 2)
limit_kib=$(column 4)
editor_kib=$(column 6)
editor_limit=$(ratio 5 3)
limit_bare=$(ratio 3 1)
editor_bare=$(ratio 5 1)

: >"$work/commands.csv"
for program in "${command_programs[@]}"; do
  "$program" --benchmark_format=csv ${KARUVEL_BENCH_FILTER:+--benchmark_filter="$KARUVEL_BENCH_FILTER"} \
    2>/dev/null >>"$work/commands.csv"
done

{
  printf '%-36s %12s  %s\n' "measure" "figure" "target"
  printf '%-36s %9.1f ms\n' "first paint, bare Qt window" "$bare_ms"
  printf '%-36s %9.1f ms\n' "first paint, limit (texts only)" "$limit_ms"
  printf '%-36s %9.1f ms\n' "first paint, Karuvel (line 0 shown)" "$editor_ms"
  awk -v r="$editor_limit" 'BEGIN { printf "%-36s %12.2f  <= 1.15 %s\n", "editor / limit", r, (r <= 1.15 ? "met" : "MISSED") }'
  printf '%-36s %12.2f\n' "limit / bare" "$limit_bare"
  printf '%-36s %12.2f\n' "editor / bare" "$editor_bare"
  awk -v k="$bare_kib" 'BEGIN { printf "%-36s %8.1f MiB\n", "peak memory, bare Qt window", k / 1024 }'
  awk -v k="$limit_kib" 'BEGIN { printf "%-36s %8.1f MiB\n", "peak memory, limit", k / 1024 }'
  awk -v k="$editor_kib" 'BEGIN { printf "%-36s %8.1f MiB\n", "peak memory, Karuvel", k / 1024 }'
  awk -v b="$limit_kib" -v e="$editor_kib" 'BEGIN { d = (e - b) / 1024; printf "%-36s %8.1f MiB  <= 3 MiB %s\n", "peak memory, Karuvel over limit", d, (d <= 3 ? "met" : "MISSED") }'
  # Google Benchmark's CSV, one header per program: the name first, the
  # counters last, in the order of the header.
  awk -F, '
    /^name,/ { delete column; for (i = 1; i <= NF; i++) column[$i] = i; next }
    ("name" in column) && NF > 5 {
      name = $1; gsub(/"/, "", name); sub(/\/iterations:.*/, "", name)
      p99 = $column["\"p99_ms\""] + 0; p50 = $column["\"p50_ms\""] + 0
      target = ("\"target_ms\"" in column && $column["\"target_ms\""] != "") ? $column["\"target_ms\""] + 0 : 2
      if (target == 0) { printf "%-36s %9.3f ms  for reference (p50 %.3f ms)\n", name " p99", p99, p50; next }
      printf "%-36s %9.3f ms  <= %g ms %s (p50 %.3f ms)\n", name " p99", p99, target, (p99 <= target ? "met" : "MISSED"), p50
    }' "$work/commands.csv"
} | tee "$build/bench-table.txt"
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores usable (${cpus:-all}); rounds: $runs"
