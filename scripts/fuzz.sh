#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz) and runs each for SECONDS
# (default 60) over a copy of its seed corpus: scripts/fuzz.sh [SECONDS]
# Prints the executions and findings of every target; fails when any target
# found an input that crashes it or breaks one of its properties. Findings
# are kept in build-fuzz/findings/<target>/ and reproduce with
#   build-fuzz/fuzz/<target> build-fuzz/findings/<target>/<file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
targets=(fuzz_profile fuzz_namelist fuzz_cp932 fuzz_record)

CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARUVEL_WERROR=OFF -DKARUVEL_FUZZ=ON -DKARUVEL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target karuvel_fuzzers

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
summary=()
for target in "${targets[@]}"; do
  run=$build/runs/$target
  findings=$build/findings/$target
  rm -rf "$run"
  mkdir -p "$run/corpus" "$findings"
  cp "$root/fuzz/corpus/$target/"* "$run/corpus/"
  before=$(find "$findings" -type f | wc -l)
  echo "== $target: $seconds s"
  status=0
  (cd "$run" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" corpus \
    >"$run/log" 2>&1) || status=$?
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/log" | grep -o '[0-9]*$' ||
    grep -o '^#[0-9]*' "$run/log" | tail -n 1 | tr -d '#' || true)
  found=$(($(find "$findings" -type f | wc -l) - before))
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=$((failed + 1))
    grep -E 'ERROR|SUMMARY|property violated|runtime error|Test unit written' "$run/log" | head -n 20 || true
    echo "   full log: $run/log"
  fi
  summary+=("$(printf '%-14s %12s executions  %d findings' "$target" "${executions:-?}" "$found")")
done
printf '%s\n' "${summary[@]}"
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
