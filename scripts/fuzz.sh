#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, build-fuzz) and fuzzes them.
#
#   scripts/fuzz.sh [SECONDS]
#     Runs each target for SECONDS (default 60), one after another, over a
#     copy of its corpus. The corpus under fuzz/corpus/ is left as it is.
#
#   scripts/fuzz.sh campaign [-j WORKERS] [-t SECONDS] [TARGET...]
#     A long campaign: all targets (or the ones named) at once, each for
#     SECONDS (default 3600), on WORKERS processes in all (default half the
#     cores, at least one per target; with fewer workers than targets, the
#     targets take turns). A target's workers share one corpus. After a short
#     first look at each target's speed, the workers beyond one per target go
#     to the slowest targets, so that each gets near the same number of
#     executions. At the end each target's corpus is merged into
#     fuzz/corpus/<target>/ and minimised (-merge=1): the named files there
#     (seeds and regression inputs) stay, the files named by their SHA-1 are
#     replaced by the units the merge keeps beyond them. Prints workers,
#     executions, executions per second and findings per target, also kept in
#     build-fuzz/campaign/summary.txt.
#
# KARUVEL_FUZZ_BUILD names another tree than build-fuzz, for a second
# campaign beside a running one.
#
# Both fail when any target found an input that crashes it, leaks, hangs or
# breaks one of its properties. Findings are kept in
# build-fuzz/findings/<target>/ and reproduce, with the full report, with
#   build-fuzz/fuzz/<target> build-fuzz/findings/<target>/<file>
# Once its fault is mended, a finding goes into fuzz/corpus/<target>/ under a
# name that says what it is, as a regression input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUVEL_FUZZ_BUILD:-$root/build-fuzz}
# Every target the fuzz tree defines.
mapfile -t all_targets < <(sed -n 's/^karuvel_fuzzer(\([a-z0-9_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
# The options both modes run the targets with.
fuzz_options=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
# Each allocation records only its nearest callers (a quarter of the time of
# a target that allocates much goes to recording stacks); the reproduction
# above, without these options, gives the full stacks.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:malloc_context_size=2
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

BuildTargets() {
  CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKARUVEL_WERROR=OFF -DKARUVEL_FUZZ=ON -DKARUVEL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target karuvel_fuzzers
}

# The executions a finished run's log reports (its final statistics, else
# its last progress line).
Executions() {
  grep -o 'stat::number_of_executed_units: [0-9]*' "$1" | grep -o '[0-9]*$' ||
    grep -o '^#[0-9]*' "$1" | tail -n 1 | tr -d '#' || echo 0
}

FindingCount() { find "$build/findings/$1" -type f | wc -l; }

ShowFindings() {
  grep -hE 'ERROR|SUMMARY|property violated|runtime error|Test unit written' "$@" | head -n 20 || true
}

PlainRun() {
  local seconds=$1 failed=0 summary=() target run findings before status executions found
  for target in "${all_targets[@]}"; do
    run=$build/runs/$target
    findings=$build/findings/$target
    rm -rf "$run"
    mkdir -p "$run/corpus" "$findings"
    cp "$root/fuzz/corpus/$target/"* "$run/corpus/"
    before=$(FindingCount "$target")
    echo "== $target: $seconds s"
    status=0
    (cd "$run" && "$build/fuzz/$target" -max_total_time="$seconds" "${fuzz_options[@]}" \
      -artifact_prefix="$findings/" corpus >"$run/log" 2>&1) || status=$?
    executions=$(Executions "$run/log")
    found=$(($(FindingCount "$target") - before))
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
      failed=$((failed + 1))
      ShowFindings "$run/log"
      echo "   full log: $run/log"
    fi
    summary+=("$(printf '%-14s %12s executions  %d findings' "$target" "${executions:-?}" "$found")")
  done
  printf '%s\n' "${summary[@]}"
  echo "fuzz: $((${#all_targets[@]} - failed)) passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# One worker: runs the target until `deadline` (seconds since the epoch);
# after a finding it starts again for the time left. Each run has its own
# log, worker-N.K.log.
Worker() {
  local target=$1 n=$2 deadline=$3 dir=$build/campaign/$1 k=0 left
  while left=$((deadline - $(date +%s))) && [ "$left" -gt 2 ]; do
    (cd "$dir" && "$build/fuzz/$target" -max_total_time="$left" "${fuzz_options[@]}" \
      -artifact_prefix="$build/findings/$target/" corpus >"worker-$n.$k.log" 2>&1) || true
    k=$((k + 1))
  done
}

# The newest executions per second target $1's first worker reports.
CurrentRate() {
  local rate
  rate=$(grep -ho 'exec/s: [0-9]*' "$build/campaign/$1/worker-0.0.log" 2>/dev/null | tail -n 1 |
    grep -o '[0-9]*$' || true)
  echo "${rate:-1}"
}

# Runs `targets` at once on `workers` processes for `seconds`.
CampaignRound() {
  local seconds=$1 workers=$2
  shift 2
  local targets=("$@") start deadline probe target i best pids=()
  declare -A count rate
  start=$(date +%s)
  deadline=$((start + seconds))
  for target in "${targets[@]}"; do
    count[$target]=1
    Worker "$target" 0 "$deadline" &
    pids+=($!)
  done
  # A first look at each target's speed, then the other workers to the
  # target that would get the fewest executions.
  if [ "$workers" -gt "${#targets[@]}" ]; then
    probe=$((seconds / 20 < 10 ? 10 : (seconds / 20 > 60 ? 60 : seconds / 20)))
    [ "$probe" -lt "$seconds" ] && sleep "$probe"
    for target in "${targets[@]}"; do rate[$target]=$(CurrentRate "$target"); done
    for ((i = ${#targets[@]}; i < workers; i++)); do
      best=
      for target in "${targets[@]}"; do
        if [ -z "$best" ] ||
          [ $((rate[$target] * count[$target])) -lt $((rate[$best] * count[$best])) ]; then
          best=$target
        fi
      done
      Worker "$best" "${count[$best]}" "$deadline" &
      pids+=($!)
      count[$best]=$((count[$best] + 1))
    done
  fi
  wait "${pids[@]}"
  for target in "${targets[@]}"; do echo "${count[$target]}" >"$build/campaign/$target/workers"; done
}

# Merges target $1's campaign corpus into fuzz/corpus/$1/.
MergeCorpus() {
  local target=$1 dir=$build/campaign/$1 kept=$root/fuzz/corpus/$1 file
  rm -rf "$dir/merged"
  mkdir -p "$dir/merged" "$kept"
  # The named files count first, so that the merge keeps only what they lack.
  for file in "$kept"/*; do
    [ -f "$file" ] || continue
    [[ $(basename "$file") =~ ^[0-9a-f]{40}$ ]] || cp "$file" "$dir/merged/"
  done
  if ! "$build/fuzz/$target" -merge=1 "${fuzz_options[@]}" "$dir/merged" "$dir/corpus" \
    >"$dir/merge.log" 2>&1; then
    echo "   $target: the merge failed, fuzz/corpus/$target/ is unchanged; log: $dir/merge.log"
    return 1
  fi
  find "$kept" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
  find "$dir/merged" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' \
    -exec cp {} "$kept/" \;
}

Campaign() {
  local workers=$(($(nproc) / 2)) seconds=3600 targets=() target opt
  while getopts 'j:t:' opt; do
    case $opt in
      j) workers=$OPTARG ;;
      t) seconds=$OPTARG ;;
      *) echo "usage: scripts/fuzz.sh campaign [-j WORKERS] [-t SECONDS] [TARGET...]" >&2; exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  targets=("$@")
  [ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
  [ "$workers" -ge 1 ] || workers=1
  for target in "${targets[@]}"; do
    [ -x "$build/fuzz/$target" ] || { echo "no fuzz target $target" >&2; exit 2; }
  done

  local before=() files_before=() round=()
  rm -rf "$build/campaign"
  for target in "${targets[@]}"; do
    mkdir -p "$build/campaign/$target/corpus" "$build/findings/$target"
    cp "$root/fuzz/corpus/$target/"* "$build/campaign/$target/corpus/"
    before+=("$(FindingCount "$target")")
    files_before+=("$(find "$root/fuzz/corpus/$target" -type f | wc -l)")
  done
  echo "== campaign: ${#targets[@]} targets, $workers workers, $seconds s per target"
  # With fewer workers than targets, the targets take turns in rounds.
  local i
  for ((i = 0; i < ${#targets[@]}; i += workers)); do
    round=("${targets[@]:i:workers}")
    CampaignRound "$seconds" "$workers" "${round[@]}"
  done

  local failed=0 executions found rate files log lines=()
  lines+=("$(printf '%-14s %7s %14s %9s %8s %s' target workers executions exec/s findings corpus)")
  for i in "${!targets[@]}"; do
    target=${targets[$i]}
    executions=0
    for log in "$build/campaign/$target"/worker-*.log; do
      executions=$((executions + $(Executions "$log")))
    done
    found=$(($(FindingCount "$target") - before[i]))
    if [ "$found" -ne 0 ]; then
      failed=$((failed + 1))
      ShowFindings "$build/campaign/$target"/worker-*.log
    fi
    MergeCorpus "$target" || failed=$((failed + 1))
    files=$(find "$root/fuzz/corpus/$target" -type f | wc -l)
    rate=$((executions / seconds))
    lines+=("$(printf '%-14s %7s %14s %9s %8s %s' "$target" "$(cat "$build/campaign/$target/workers")" \
      "$executions" "$rate" "$found" "${files_before[i]} -> $files files")")
  done
  printf '%s\n' "${lines[@]}" | tee "$build/campaign/summary.txt"
  echo "fuzz campaign: $((${#targets[@]} - failed)) passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "${1:-}" = campaign ]; then
  shift
  BuildTargets
  Campaign "$@"
else
  BuildTargets
  PlainRun "${1:-60}"
fi
