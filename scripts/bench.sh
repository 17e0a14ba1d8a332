#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its benchmarks (build/, or KARUVEL_BUILD) and prints
# one table: the editor's start-up time and peak memory beside two
# yardsticks, then the 99th percentile of every command on the real window.
#
#   scripts/bench.sh            RUNS rounds of start-ups (default 30)
#   KARUVEL_BENCH_RUNS=N        the number of rounds
#   KARUVEL_BENCH_TMP           the folder every file of the run goes under
#                               (default: bench-tmp in the build folder);
#                               nothing is written anywhere else
#   KARUVEL_BENCH_TMPFS_DIR     a folder on tmpfs for the tmpfs rows (default:
#                               under KARUVEL_BENCH_TMP, which a note flags
#                               when it is not tmpfs)
#   KARUVEL_BENCH_DROP_CACHES=1 as root: the cold search drops the machine's
#                               page cache before each search; without it
#                               the cold row is skipped (dropping the cache
#                               slows everything else the machine runs)
#   KARUVEL_BENCH_CALLGRIND=1   also count the instructions to the first
#                               paint of the editor and the limit (valgrind)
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
#    texts in the editor's faces and sizes, after reading the same files and
#    making the editor's own set-up (Qt's event loop, fontconfig's
#    configuration loaded before the application object);
#  - editor: the program's own start-up, with line 0's record shown.
# Each round starts the three once, in an order that rotates from round to
# round, and the ratios are taken within the round, so that the machine's
# drift from one moment to the next cancels; the table shows the median of
# each ratio over the rounds, beside the median times.
#
# Commands without a window. startup_headless starts the program's
# --export-csv, --import-csv (of an unchanged table, and of one with one cell
# changed) and --version, each beside its yardstick in the same round: a
# floor program without Qt that reads and writes the same files with the
# same fsync-and-rename safety (startup_floor), and for --version a program
# on Qt Core alone (startup_qtcore). The ratios are taken within the round.
#
# Commands. Every Google Benchmark program in bench/ (any bench/*.cpp but the
# start-up programs) runs once; each benchmark row reports the counters
# p50_ms, p99_ms and max_ms, and target_ms, the most its p99 may take
# (2 ms where a program leaves it out; 0: a figure for reference only).
# table_round_trip exports all 150 slots to a table file and imports an
# edited table of 150 rows (plan, backup, every slot written), file writes
# and fsyncs included, on the disk folder and on tmpfs: at most 20 ms.
# data_file_search lays out a home of 50 prefixes (about a million files) in
# the run's folder and times the search for the data file over it, with a
# warm cache and, when asked, a cold one (KARUVEL_BENCH_DROP_CACHES); then
# over three hostile homes (a 4 MB libraryfolders.vdf of 157,731 libraries
# behind ~/.steam/steam and ~/.steam/root, 100,000 Proton prefixes, a game
# folder of 100,000 subfolders), each within 2 s, the time the start may
# take before its dialog opens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUVEL_BUILD:-$root/build}
runs=${KARUVEL_BENCH_RUNS:-30}

"$root/scripts/install-deps.sh" >/dev/null
"$root/scripts/build.sh" "$build" >/dev/null
for program in startup_bare startup_limit startup_karuvel startup_floor startup_qtcore startup_headless; do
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
bench_tmp=${KARUVEL_BENCH_TMP:-$build/bench-tmp}
mkdir -p "$bench_tmp"
work=$(mktemp -d "$bench_tmp/run-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The programs' own files (fontconfig's configuration in the cache folder)
# and the saves stay in the run's folder too.
export XDG_CACHE_HOME=$work/cache
export KARUVEL_BENCH_DISK_DIR=$work/disk
export KARUVEL_BENCH_TMPFS_DIR=${KARUVEL_BENCH_TMPFS_DIR:-$work/tmpfs}
mkdir -p "$XDG_CACHE_HOME" "$KARUVEL_BENCH_DISK_DIR" "$KARUVEL_BENCH_TMPFS_DIR"
tmpfs_note=
if [ "$(stat -f -c %T "$KARUVEL_BENCH_TMPFS_DIR")" != tmpfs ]; then
  tmpfs_note="note: the tmpfs rows ran in $KARUVEL_BENCH_TMPFS_DIR, which is not tmpfs (set KARUVEL_BENCH_TMPFS_DIR)"
fi
"$build/tools/karuvel_demodata" "$work/demo" >/dev/null

# One start-up: "<milliseconds> <RSS KiB> <PSS KiB> <peak KiB>", the set
# sizes at the first paint.
start_once() {
  local start output shown rss pss peak
  start=$(date +%s%N)
  # A start-up that never sees its paint would wait for ever.
  output=$(timeout 60 "$@" 2>/dev/null) || true
  shown=$(sed -n 's/^shown_ns=//p' <<<"$output")
  rss=$(sed -n 's/^rss_kib=//p' <<<"$output")
  pss=$(sed -n 's/^pss_kib=//p' <<<"$output")
  peak=$(sed -n 's/^maxrss_kib=//p' <<<"$output")
  [ -n "$shown" ] && [ -n "$rss" ] && [ -n "$peak" ] ||
    { echo "bench: $1 did not report its start-up" >&2; exit 1; }
  awk -v s="$start" -v e="$shown" -v r="$rss" -v p="$pss" -v m="$peak" \
    'BEGIN { printf "%.3f %d %d %d\n", (e - s) / 1e6, r, p, m }'
}

# The same start-ups with accessibility on (KARUVEL_BENCH_ACCESSIBLE).
programs=(bare limit editor limit_a11y editor_a11y)
run_program() {
  case $1 in
    bare) start_once "$build/bench/startup_bare" ;;
    limit) start_once "$build/bench/startup_limit" "$work/demo" ;;
    editor) start_once "$build/bench/startup_karuvel" "$work/demo" ;;
    limit_a11y) KARUVEL_BENCH_ACCESSIBLE=1 start_once "$build/bench/startup_limit" "$work/demo" ;;
    editor_a11y) KARUVEL_BENCH_ACCESSIBLE=1 start_once "$build/bench/startup_karuvel" "$work/demo" ;;
  esac
}
for program in "${programs[@]}"; do run_program "$program" >/dev/null; done  # warm the page cache

# rounds: one line per round, four columns per program in the order of
# `programs`: milliseconds, RSS, PSS, peak KiB.
for round in $(seq "$runs"); do
  declare -A figure=()
  for k in "${!programs[@]}"; do
    program=${programs[$(((round + k) % ${#programs[@]}))]}
    figure[$program]=$(run_program "$program")
  done
  line=
  for program in "${programs[@]}"; do line+="${figure[$program]} "; done
  echo "$line" >>"$work/rounds"
  unset figure
done

median() {  # of the numbers on standard input
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# field PROGRAM MEASURE: the column of one program's figure (1 ms, 2 RSS, 3 PSS, 4 peak).
field() {
  local i
  for i in "${!programs[@]}"; do [ "${programs[$i]}" = "$1" ] && echo $((i * 4 + $2)); done
}
column() { cut -d' ' -f"$(field "$1" "$2")" "$work/rounds" | median; }
ratio() { awk -v a="$(field "$1" 1)" -v b="$(field "$2" 1)" '{ print $a / $b }' "$work/rounds" | median; }
difference() { awk -v a="$(field "$1" "$3")" -v b="$(field "$2" "$3")" '{ print $a - $b }' "$work/rounds" | median; }

# Instructions to the first paint, editor and limit (callgrind, which counts
# the same whatever else the machine runs): with KARUVEL_BENCH_CALLGRIND=1.
# Each program ends at its first paint, so its tear-down is not counted.
instructions() {
  local out=$work/callgrind.$1
  KARUVEL_BENCH_END_AT_PAINT=1 valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$build/bench/startup_$1" "$work/demo" \
    >/dev/null 2>&1 || { echo 0; return; }
  sed -n 's/^summary: //p' "$out" | cut -d' ' -f1
}
editor_instructions=0
limit_instructions=0
if [ "${KARUVEL_BENCH_CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null; then
  editor_instructions=$(instructions karuvel)
  limit_instructions=$(instructions limit)
fi

# The commands that need no window, side by side with their floors, the
# data folder on the disk as the table round trip's.
mkdir -p "$work/headless"
cp -r "$work/demo/data" "$work/headless/data"
"$build/bench/startup_headless" "$build/src/karuvel" "$build/bench/startup_floor" \
  "$build/bench/startup_qtcore" "$work/headless/data" "$work/headless" "$runs" >"$work/headless.txt"

: >"$work/commands.csv"
for program in "${command_programs[@]}"; do
  # One program that fails leaves its rows out, says so, and the table follows.
  "$program" --benchmark_format=csv ${KARUVEL_BENCH_FILTER:+--benchmark_filter="$KARUVEL_BENCH_FILTER"} \
    2>"$work/command.err" >>"$work/commands.csv" ||
    { echo "bench: $(basename "$program") failed:" >&2; grep -v '^QStandardPaths\|propagateSizeHints' "$work/command.err" | tail -3 >&2; }
done

{
  printf '%-36s %12s  %s\n' "measure" "figure" "target"
  printf '%-36s %9.1f ms\n' "first paint, bare Qt window" "$(column bare 1)"
  printf '%-36s %9.1f ms\n' "first paint, limit (texts only)" "$(column limit 1)"
  printf '%-36s %9.1f ms\n' "first paint, Karuvel (line 0 shown)" "$(column editor 1)"
  awk -v r="$(ratio editor limit)" 'BEGIN { printf "%-36s %12.2f  <= 1.10 %s\n", "editor / limit", r, (r <= 1.10 ? "met" : "MISSED") }'
  awk -v r="$(ratio editor_a11y limit_a11y)" 'BEGIN { printf "%-36s %12.2f  <= 1.10 %s\n", "editor / limit, accessibility on", r, (r <= 1.10 ? "met" : "MISSED") }'
  printf '%-36s %12.2f\n' "limit / bare" "$(ratio limit bare)"
  printf '%-36s %12.2f\n' "editor / bare" "$(ratio editor bare)"
  if [ "$editor_instructions" -gt 0 ] && [ "$limit_instructions" -gt 0 ]; then
    awk -v e="$editor_instructions" -v l="$limit_instructions" 'BEGIN { r = e / l; printf "%-36s %12.2f  <= 1.15 %s (%.1f M / %.1f M)\n", "instructions, editor / limit", r, (r <= 1.15 ? "met" : "MISSED"), e / 1e6, l / 1e6 }'
  else
    printf '%-36s %12s  <= 1.15 (KARUVEL_BENCH_CALLGRIND=1 counts them)\n' "instructions, editor / limit" "-"
  fi
  for program in bare limit editor; do
    awk -v r="$(column $program 2)" -v p="$(column $program 3)" -v m="$(column $program 4)" -v n="$program" \
      'BEGIN { printf "%-36s %8.1f MiB  (PSS %.1f MiB, peak %.1f MiB)\n", "RSS at first paint, " n, r / 1024, p / 1024, m / 1024 }'
  done
  awk -v d="$(difference editor limit 2)" -v p="$(difference editor limit 3)" 'BEGIN { d /= 1024; printf "%-36s %8.1f MiB  <= 2.5 MiB %s (PSS %+.1f MiB)\n", "RSS at first paint, editor - limit", d, (d <= 2.5 ? "met" : "MISSED"), p / 1024 }'
  cat "$work/headless.txt"
  # Google Benchmark's CSV, one header per program: the name first, the
  # counters last, in the order of the header.
  awk -F, '
    /^name,/ { delete column; for (i = 1; i <= NF; i++) column[$i] = i; next }
    ("name" in column) && NF > 5 {
      name = $1; gsub(/"/, "", name); sub(/\/iterations:.*/, "", name)
      if (("error_occurred" in column) && $column["error_occurred"] == "true") {
        message = $column["error_message"]; gsub(/"/, "", message)
        printf "%-36s %12s  skipped: %s\n", name, "-", message; next
      }
      p99 = $column["\"p99_ms\""] + 0; p50 = $column["\"p50_ms\""] + 0
      target = ("\"target_ms\"" in column && $column["\"target_ms\""] != "") ? $column["\"target_ms\""] + 0 : 2
      if (target == 0) { printf "%-36s %9.3f ms  for reference (p50 %.3f ms)\n", name " p99", p99, p50; next }
      printf "%-36s %9.3f ms  <= %g ms %s (p50 %.3f ms)\n", name " p99", p99, target, (p99 <= target ? "met" : "MISSED"), p50
    }' "$work/commands.csv"
} | tee "$build/bench-table.txt"
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
[ -z "$tmpfs_note" ] || echo "$tmpfs_note"
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores usable (${cpus:-all}); rounds: $runs"
